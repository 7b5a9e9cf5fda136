// A caption drawn with a slanted three-dimensional shadow, like the intro's "PRESS F5" banner.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class TEffectLabel : public QWidget {
    Q_OBJECT
public:
    // Which way the extruded shadow leaves the letters.
    enum class TOrientation { Left, Right };

    explicit TEffectLabel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return FCaption; }
    void setTextColor(const QColor& c);
    void setFillColor(const QColor& c);
    void setShadowColor(const QColor& c);
    // angle in degrees below the horizontal, depth in pixels.
    void setEffect(int angle, int depth, TOrientation orientation);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointF layerOffset(int layer) const;
    void invalidate();

    QString FCaption;
    QColor FTextColor{242, 0, 0};
    QColor FFillColor{255, 255, 130};
    QColor FShadowColor{255, 98, 98};
    int FAngle = 30;
    int FDepth = 30;
    TOrientation FOrientation = TOrientation::Left;
    QPixmap FCache; // the drawn caption; the extrusion is costly enough to draw once
};
