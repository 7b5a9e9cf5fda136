// The thin ribbon across the top of a dialog, painted in a colour scheme of the ribbon.
#pragma once

#include <QString>
#include <QWidget>

struct ColorScheme;

class TRibbonStrip : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 24;

    explicit TRibbonStrip(QWidget* parent = nullptr);

    QString ColorSchemeName() const;
    // An unknown name paints the strip in "Blue".
    void SetColorSchemeName(const QString& name);
    const ColorScheme& Scheme() const { return *FScheme; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const ColorScheme* FScheme;
};
