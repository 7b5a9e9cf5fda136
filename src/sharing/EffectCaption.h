// A caption painted with a depth effect: an outlined face over a shadow, or letters extruded toward a corner.
#pragma once

#include <QColor>
#include <QWidget>

class TEffectCaption : public QWidget {
    Q_OBJECT
  public:
    enum class TStyle {
        OutLine, // hollow letters in the text colour over shadow copies stacked the way of the orientation
        Lowered, // solid letters over an extrusion in the shadow colour
    };
    enum class TOrientation { Top, RightTop };

    TEffectCaption(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // style, depth in pixels, the way the shadow leaves the letters, and its colour.
    void SetEffect(TStyle style, int depth, TOrientation orientation, const QColor& shadow);
    void SetTextColor(const QColor& color);
    // The colour behind the caption; an invalid colour leaves the caption transparent.
    void SetBackground(const QColor& color);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPointF layerOffset(int layer) const;

    QString FCaption;
    TStyle FStyle = TStyle::Lowered;
    int FDepth = 2;
    TOrientation FOrientation = TOrientation::RightTop;
    QColor FShadow{Qt::gray};
    QColor FText{Qt::black};
    QColor FBackground;
};
