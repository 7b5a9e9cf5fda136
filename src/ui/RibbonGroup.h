// A group of the ribbon's tab: a framed panel of items with its caption along the bottom.
#pragma once

#include <QWidget>

#include <utility>
#include <vector>

class QHBoxLayout;
class TRibbonLargeButton;

class TRibbonGroup : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCaptionHeight = 17;

    TRibbonGroup(const QString& name, const QString& caption, const QString& keyTip,
                 QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    // The group's key tip; it is needed only when the group is collapsed, which this ribbon never does.
    QString KeyTip() const { return FKeyTip; }

    void AddLargeButton(TRibbonLargeButton* button);
    // A column of edit items, one per row: the caption shown left of the editor (empty: none shown)
    // and the editor. The editors line up on the right.
    void AddEditColumn(const std::vector<std::pair<QString, QWidget*>>& rows);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString FCaption;
    QString FKeyTip;
    QHBoxLayout* FLayout;
};

// A caption of an edit item, drawn in the scheme's button text colour.
class TRibbonLabel : public QWidget {
    Q_OBJECT
  public:
    TRibbonLabel(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString FText;
};
