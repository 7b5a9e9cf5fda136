// Painting of the playfield component.
#include "ui/Image.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted from the surface, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TImage::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (Picture.isNull()) {
        p.fillRect(event->rect(), palette().window());
        return;
    }
    // Only the damaged part is copied: moving a piece repaints two cells, not the playfield.
    p.drawImage(event->rect().topLeft(), Picture, event->rect());
}
