// The ribbon's edit items: a volume slider, a drop-down list of lines and a text edit held to a
// regular expression.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

struct TColorScheme;

// Gives an editor of the ribbon the colours of a scheme.
void applyEditColors(QWidget* editor, const TColorScheme& scheme);

// A volume slider from 0 to 65535 with a tick every 6000. A click on the track moves the thumb
// straight to that point. Change is raised by every change of the value, from the player or from
// code, and by the first value set from code even when it equals the value shown.
class TRibbonSlider : public QSlider {
    Q_OBJECT
  public:
    static constexpr int kWidth = 100;

    TRibbonSlider(const QString& name, QWidget* parent = nullptr);

    // Sets the value as code does.
    void SetValue(int value);
    // False until a value has been set or the slider has been moved.
    bool HasValue() const { return FHasValue; }

  signals:
    void Change(QObject* Sender);
    // The slider has received the keyboard focus.
    void Enter(QObject* Sender);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool FHasValue = false;
};

// A drop-down list of a ribbon item. Its value is a text that need not be one of its entries; a value
// that is no entry is shown all the same. The list raises EditValueChanged when the player changes
// the value, with its editor as the sender; values set from code raise nothing.
class TRibbonComboBox : public QComboBox {
    Q_OBJECT
  public:
    static constexpr int kWidth = 100;

    // acceptsTypedText: the player may also type a value that is no entry.
    TRibbonComboBox(const QString& name, bool acceptsTypedText, QWidget* parent = nullptr);

    QString Value() const { return FValue; }
    void SetValue(const QString& value);
    QStringList Items() const;
    void ClearItems();
    void AddItem(const QString& text);
    // The first entry equal to text when letter case is ignored, or -1.
    int IndexOf(const QString& text) const;

    // The editor through which the player changes the value; it is the sender of EditValueChanged.
    QObject* Editor() const { return FEditor; }
    // The editor shows the value greyed while it is disabled; the player can still choose another
    // entry. Disabling the item itself (setEnabled) closes the list to the player.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool enabled);

    // The list that a change handler's sender belongs to: the list itself or its editor.
    static TRibbonComboBox* FromSource(QObject* source);

  signals:
    void EditValueChanged(QObject* Sender);
    void Enter(QObject* Sender);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void postValue(const QString& value);

    QString FValue;
    QObject* FEditor;
    bool FEditorEnabled = true;
};

// A text edit that takes only what a regular expression allows: a keystroke that no match can
// continue is refused, and the value is posted only when the whole text matches. Leaving the edit
// with a text that does not match brings back the last posted value.
class TRibbonMaskEdit : public QLineEdit {
    Q_OBJECT
  public:
    TRibbonMaskEdit(const QString& name, const QString& expression, QWidget* parent = nullptr);

    QString Value() const { return FValue; }
    // Shows value and takes it as posted, whether it matches or not.
    void SetValue(const QString& value);

  signals:
    void EditValueChanged(QObject* Sender);

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString FValue;
};
