// The pieces as the player sees them: sprites of the worker and the crates over the playfield.
#pragma once

#include "board/Board.h"
#include "board/MoveRules.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>
#include <optional>

class Bitmap;
class QPainter;

// A picture laid over the playfield at the pixel place of its board cell. Sprites know nothing of
// the rules: the board view places them where the game session says the pieces stand.
class PieceSprite : public QWidget {
    Q_OBJECT
  public:
    // boardOrigin is the client position of board cell (0, 0) in the owner.
    PieceSprite(QWidget* owner, QPoint boardOrigin);

    Cell cell() const { return m_cell; }
    void moveToCell(Cell cell);
    // The side of a cell in pixels: the width of the sprite's picture, 0 while it has none (the
    // sprite then sits at the board's origin and draws nothing).
    int cellSize() const { return m_cellSize; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    // The picture to paint; a null image paints nothing.
    virtual const QImage& currentPicture() const = 0;
    void setCellSize(int size);

  private:
    void placeOnCell();

    QPoint m_boardOrigin;
    Cell m_cell;
    int m_cellSize = 0;
};

// A crate: one picture with the playfield colour made transparent.
class CrateSprite : public PieceSprite {
    Q_OBJECT
  public:
    CrateSprite(QWidget* owner, QPoint boardOrigin, const QImage& picture);

    // A stuck crate can never reach a target again; it is outlined in red so the player sees which.
    bool isStuck() const { return m_stuck; }
    void setStuck(bool stuck);
    // The crate a hint says to push next: outlined in green, with an arrow the way it goes.
    std::optional<Direction> hint() const { return m_hint; }
    void setHint(std::optional<Direction> direction);

    // The colours of the marks, as they stand on the screen.
    static constexpr QRgb kStuckColour = 0xffff0000;
    static constexpr QRgb kHintColour = 0xff00c800;

  protected:
    const QImage& currentPicture() const override { return m_picture; }
    void paintEvent(QPaintEvent* event) override;

  private:
    void paintHintArrow(QPainter& painter, Direction direction) const;

    QImage m_picture;
    bool m_stuck = false;
    std::optional<Direction> m_hint;
};

// The worker: four frames, facing left, up, right and down. Until it first faces a way it is not
// drawn at all.
class WorkerSprite : public PieceSprite {
    Q_OBJECT
  public:
    // Frames in the order left, up, right, down; a null frame is a missing picture.
    WorkerSprite(QWidget* owner, QPoint boardOrigin, const std::array<QImage, 4>& frames);

    std::optional<Direction> facing() const { return m_facing; }
    void setFacing(std::optional<Direction> facing);

  protected:
    const QImage& currentPicture() const override;

  private:
    std::array<QImage, 4> m_frames;
    std::optional<Direction> m_facing;
};

// A piece's picture from a bitmap file, with the pixels of keyColour made transparent. A file that
// is missing or cannot be read gives a null image: the piece goes without a picture.
QImage loadSpritePicture(const QString& path, uint32_t keyColour);
