// A group of the ribbon's tab: a framed panel of items with its caption along the bottom.
#pragma once

#include <QWidget>

#include <utility>
#include <vector>

class QHBoxLayout;
class RibbonLargeButton;

class RibbonGroup : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCaptionHeight = 17;

    RibbonGroup(const QString& name, const QString& caption, const QString& keyTip,
                QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    // The group's key tip; it is needed only when the group is collapsed, which this ribbon never does.
    QString keyTip() const { return m_keyTip; }

    void addLargeButton(RibbonLargeButton* button);
    // A column of edit items, one per row: the caption shown left of the editor (empty: none shown)
    // and the editor. The editors line up on the right.
    void addEditColumn(const std::vector<std::pair<QString, QWidget*>>& rows);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_caption;
    QString m_keyTip;
    QHBoxLayout* m_layout;
};

// A caption of an edit item, drawn in the scheme's button text colour.
class RibbonLabel : public QWidget {
    Q_OBJECT
  public:
    RibbonLabel(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
};
