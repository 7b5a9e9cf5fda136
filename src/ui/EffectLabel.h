// A caption drawn with a depth effect: letters extruded toward one side, or outlined over stacked shadows.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class EffectLabel : public QWidget {
    Q_OBJECT
  public:
    enum class Style {
        Fun,     // solid letters over an extrusion that darkens with depth (the intro banner)
        Lowered, // solid letters over an extrusion in the shadow colour
        OutLine, // hollow letters in the text colour over outlined shadow copies
    };

    explicit EffectLabel(const QString& caption = QString(), QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    void setTextColor(const QColor& color);
    void setShadowColor(const QColor& color);
    // The colour behind the caption, with rounded corners when radius > 0; an invalid colour
    // leaves the caption transparent.
    void setBackground(const QColor& color, qreal radius = 0);
    // depth layers of shadow, each step pixels further in the direction angle (degrees counter-
    // clockwise from the right: 90 is straight up, 210 down to the left).
    void setEffect(Style style, int depth, qreal angle, qreal step);
    // The room kept free around the caption and its shadow.
    void setMargin(int margin);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QPointF layerOffset(int layer) const;
    void invalidate();
    void paintCaption(QPainter& p) const;

    QString m_caption;
    Style m_style = Style::Lowered;
    int m_depth = 2;
    qreal m_angle = 45;
    qreal m_step = 1;
    int m_margin = 2;
    QColor m_text{Qt::black};
    QColor m_shadow{Qt::gray};
    QColor m_background;
    qreal m_radius = 0;
    QPixmap m_cache; // a deep extrusion is costly enough to draw once
};
