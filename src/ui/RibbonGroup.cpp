// Layout and painting of the ribbon's groups.
#include "ui/RibbonGroup.h"

#include "ui/RibbonButtons.h"
#include "ui/RibbonStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

TRibbonGroup::TRibbonGroup(const QString& name, const QString& caption, const QString& keyTip,
                           QWidget* parent)
    : QWidget(parent), FCaption(caption), FKeyTip(keyTip), FLayout(new QHBoxLayout(this)) {
    setObjectName(name);
    setWindowTitle(caption);
    FLayout->setContentsMargins(4, 3, 4, kCaptionHeight + 3);
    FLayout->setSpacing(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TRibbonGroup::AddLargeButton(TRibbonLargeButton* button) {
    button->setParent(this);
    FLayout->addWidget(button, 0, Qt::AlignTop);
}

void TRibbonGroup::AddEditColumn(const std::vector<std::pair<QString, QWidget*>>& rows) {
    auto* column = new QWidget(this);
    auto* grid = new QGridLayout(column);
    grid->setContentsMargins(4, 4, 2, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    int row = 0;
    for (const auto& [caption, editor] : rows) {
        if (!caption.isEmpty()) grid->addWidget(new TRibbonLabel(caption, column), row, 0, Qt::AlignLeft);
        editor->setParent(column);
        grid->addWidget(editor, row, 1, Qt::AlignRight);
        ++row;
    }
    grid->setRowStretch(row, 1);
    FLayout->addWidget(column);
}

void TRibbonGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TColorScheme& s = schemeOf(this);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, s.TabFace);
    face.setColorAt(1, s.GroupFace);
    p.setPen(s.GroupBorder);
    p.setBrush(face);
    p.drawRoundedRect(r, 3, 3);

    // The caption strip along the bottom.
    const QRectF strip(r.left() + 1, r.bottom() - kCaptionHeight, r.width() - 2, kCaptionHeight - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(s.GroupCaptionFace);
    p.drawRoundedRect(strip, 2, 2);
    p.setPen(s.CaptionText);
    p.drawText(strip, Qt::AlignCenter, FCaption);
}

TRibbonLabel::TRibbonLabel(const QString& text, QWidget* parent) : QWidget(parent), FText(text) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TRibbonLabel::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(FText) + 2, fm.height() + 4};
}

void TRibbonLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(isEnabled() ? schemeOf(this).ButtonText : QColor(140, 140, 140));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, FText);
}
