// The worker and crate sprites: placing on cells, facing frames and painting.
#include "board/PieceSprite.h"

#include "board/Bitmap.h"
#include "board/PlayfieldSurface.h"
#include "shell/Guarded.h"

#include <QFileInfo>
#include <QPainter>

#include <exception>

namespace {
// A sprite without any picture still needs a size; this is the size of one cell.
constexpr int kFallbackSize = 32;
} // namespace

PieceSprite::PieceSprite(QWidget* owner, QPoint boardOrigin) : QWidget(owner), m_boardOrigin(boardOrigin) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    placeOnCell();
}

void PieceSprite::moveToCell(Cell cell) {
    m_cell = cell;
    placeOnCell();
}

void PieceSprite::setCellSize(int size) {
    m_cellSize = size;
    placeOnCell();
}

void PieceSprite::placeOnCell() {
    const int side = m_cellSize > 0 ? m_cellSize : kFallbackSize;
    // Qt repaints the place the sprite leaves and the place it enters, and nothing else.
    setGeometry(m_boardOrigin.x() + m_cell.column * m_cellSize, m_boardOrigin.y() + m_cell.row * m_cellSize,
                side, side);
}

void PieceSprite::paintEvent(QPaintEvent*) {
    const QImage& picture = currentPicture();
    if (picture.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

CrateSprite::CrateSprite(QWidget* owner, QPoint boardOrigin, const QImage& picture)
    : PieceSprite(owner, boardOrigin), m_picture(picture) {
    if (!m_picture.isNull()) setCellSize(m_picture.width());
}

void CrateSprite::setStuck(bool stuck) {
    if (stuck == m_stuck) return;
    m_stuck = stuck;
    update();
}

void CrateSprite::setHint(std::optional<Direction> direction) {
    if (direction == m_hint) return;
    m_hint = direction;
    update();
}

void CrateSprite::paintEvent(QPaintEvent* event) {
    guarded(this, [this, event] {
        PieceSprite::paintEvent(event);
        if (!m_stuck && !m_hint) return;
        QPainter painter(this);
        // Two pixels wide, inside the sprite, so the outline never spills onto the neighbours.
        painter.setPen(QPen(QColor::fromRgb(m_stuck ? kStuckColour : kHintColour), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (m_hint) paintHintArrow(painter, *m_hint);
    });
}

void CrateSprite::paintHintArrow(QPainter& painter, Direction direction) const {
    // Drawn pointing right on a unit square, then turned the way the crate will go.
    const qreal side = width();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(side / 2, side / 2);
    painter.rotate(90.0 * (static_cast<int>(direction) + 2)); // Left is 0, Up 1, Right 2, Down 3
    painter.scale(side / 32.0, side / 32.0);
    const QPointF arrow[] = {{-10, -4}, {1, -4}, {1, -10}, {11, 0}, {1, 10}, {1, 4}, {-10, 4}};
    painter.setPen(QPen(QColor(20, 70, 20), 1.5));
    painter.setBrush(QColor(255, 236, 64));
    painter.drawPolygon(arrow, std::size(arrow));
}

WorkerSprite::WorkerSprite(QWidget* owner, QPoint boardOrigin, const std::array<QImage, 4>& frames)
    : PieceSprite(owner, boardOrigin), m_frames(frames) {
    // The last frame that loaded sets the cell size.
    for (const QImage& frame : m_frames)
        if (!frame.isNull()) setCellSize(frame.width());
}

void WorkerSprite::setFacing(std::optional<Direction> facing) {
    if (facing == m_facing) return;
    m_facing = facing;
    update();
}

const QImage& WorkerSprite::currentPicture() const {
    static const QImage kNone;
    if (!m_facing) return kNone;
    const QImage& frame = m_frames[static_cast<size_t>(*m_facing)];
    if (!frame.isNull()) return frame;
    // A missing frame picture: show the worker in any frame that did load rather than lose sight
    // of it.
    for (const QImage& other : m_frames)
        if (!other.isNull()) return other;
    return kNone;
}

QImage loadSpritePicture(const QString& path, uint32_t keyColour) {
    if (!QFileInfo::exists(path)) return {};
    try {
        return transparentImage(Bitmap::loadFromFile(path), keyColour);
    } catch (const std::exception&) {
        // A picture that cannot be read is treated like a missing one: the piece goes without.
        return {};
    }
}
