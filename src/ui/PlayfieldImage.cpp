// Painting of the playfield component.
#include "ui/PlayfieldImage.h"

#include "shell/Guarded.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PlayfieldImage::PlayfieldImage(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted from the surface, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PlayfieldImage::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PlayfieldImage::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (m_picture.isNull()) {
        p.fillRect(event->rect(), palette().window());
        return;
    }
    // Only the damaged part is copied: moving a piece repaints two cells, not the playfield.
    p.drawImage(event->rect().topLeft(), m_picture, event->rect());
}

void PlayfieldImage::mousePressEvent(QMouseEvent* event) {
    guarded(this, [this] { emit pressed(); });
    QWidget::mousePressEvent(event);
}
