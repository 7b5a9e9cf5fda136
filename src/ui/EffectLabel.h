// A caption drawn with a depth effect: letters extruded toward one side, or outlined over stacked shadows.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class TEffectLabel : public QWidget {
    Q_OBJECT
public:
    enum class TStyle {
        Fun,     // solid letters over an extrusion that darkens with depth (the intro banner)
        Lowered, // solid letters over an extrusion in the shadow colour
        OutLine, // hollow letters in the text colour over outlined shadow copies
    };

    explicit TEffectLabel(const QString& caption = QString(), QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    void SetTextColor(const QColor& color);
    void SetShadowColor(const QColor& color);
    // The colour behind the caption, with rounded corners when radius > 0; an invalid colour
    // leaves the caption transparent.
    void SetBackground(const QColor& color, qreal radius = 0);
    // depth layers of shadow, each step pixels further in the direction angle (degrees counter-
    // clockwise from the right: 90 is straight up, 210 down to the left).
    void SetEffect(TStyle style, int depth, qreal angle, qreal step);
    // The room kept free around the caption and its shadow.
    void SetMargin(int margin);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointF layerOffset(int layer) const;
    void invalidate();
    void paintCaption(QPainter& p) const;

    QString FCaption;
    TStyle FStyle = TStyle::Lowered;
    int FDepth = 2;
    qreal FAngle = 45;
    qreal FStep = 1;
    int FMargin = 2;
    QColor FText{Qt::black};
    QColor FShadow{Qt::gray};
    QColor FBackground;
    qreal FRadius = 0;
    QPixmap FCache; // a deep extrusion is costly enough to draw once
};
