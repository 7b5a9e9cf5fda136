// The thin ribbon across the top of a dialog, painted in a colour scheme of the ribbon.
#pragma once

#include <QString>
#include <QWidget>

struct ColorScheme;

class RibbonStrip : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 24;

    explicit RibbonStrip(QWidget* parent = nullptr);

    QString colorSchemeName() const;
    // An unknown name paints the strip in "Blue".
    void setColorSchemeName(const QString& name);
    const ColorScheme& scheme() const { return *m_scheme; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const ColorScheme* m_scheme;
};
