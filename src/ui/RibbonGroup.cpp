// Layout and painting of the ribbon's groups.
#include "ui/RibbonGroup.h"

#include "ui/RibbonButtons.h"
#include "ui/RibbonStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

RibbonGroup::RibbonGroup(const QString& name, const QString& caption, const QString& keyTip, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_keyTip(keyTip), m_layout(new QHBoxLayout(this)) {
    setObjectName(name);
    setWindowTitle(caption);
    // The bottom margin of 17 + 3 = 20 pixels keeps the items clear of the caption strip that
    // paintEvent() draws.
    m_layout->setContentsMargins(4, 3, 4, kCaptionHeight + 3);
    m_layout->setSpacing(1);
    // Each group is as wide as its items, and all groups stretch to the same ribbon height.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void RibbonGroup::addLargeButton(RibbonLargeButton* button) {
    button->setParent(this);
    m_layout->addWidget(button, 0, Qt::AlignTop);
}

// Captions go in column 0, aligned left, and editors in column 1, aligned right. A row with an
// empty caption leaves column 0 empty but keeps its editor in line with the others. The stretch on
// the row after the last pushes all rows to the top.
void RibbonGroup::addEditColumn(const std::vector<std::pair<QString, QWidget*>>& rows) {
    auto* column = new QWidget(this);
    auto* grid = new QGridLayout(column);
    grid->setContentsMargins(4, 4, 2, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    int row = 0;
    for (const auto& [caption, editor] : rows) {
        if (!caption.isEmpty()) grid->addWidget(new RibbonLabel(caption, column), row, 0, Qt::AlignLeft);
        editor->setParent(column);
        grid->addWidget(editor, row, 1, Qt::AlignRight);
        ++row;
    }
    grid->setRowStretch(row, 1);
    m_layout->addWidget(column);
}

void RibbonGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = schemeOf(this);
    // The half-pixel inset puts the 1-pixel antialiased border on pixel centres, inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, s.tabFace);
    face.setColorAt(1, s.groupFace);
    p.setPen(s.groupBorder);
    p.setBrush(face);
    p.drawRoundedRect(r, 3, 3);

    // The caption strip along the bottom.
    const QRectF strip(r.left() + 1, r.bottom() - kCaptionHeight, r.width() - 2, kCaptionHeight - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(s.groupCaptionFace);
    p.drawRoundedRect(strip, 2, 2);
    p.setPen(s.captionText);
    p.drawText(strip, Qt::AlignCenter, m_caption);
}

RibbonLabel::RibbonLabel(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RibbonLabel::sizeHint() const {
    const QFontMetrics fm(font());
    // Adds 2 pixels of width and 4 of height around the text's own size.
    return {fm.horizontalAdvance(m_text) + 2, fm.height() + 4};
}

void RibbonLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(isEnabled() ? schemeOf(this).buttonText : QColor(140, 140, 140));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
