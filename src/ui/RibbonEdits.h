// The ribbon's edit items: a volume slider, a drop-down list of lines and a text edit held to a
// validator.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

struct ColorScheme;

// Gives an editor of the ribbon the colours of a scheme.
void applyEditColors(QWidget* editor, const ColorScheme& scheme);

// A volume slider from 0 to 65535 with a tick every 6000. A click on the track moves the thumb
// straight to that point. changed() is raised by the player's moves (mouse, keys, wheel, which all
// go through QSlider::setValue); a value shown with setValueFromCode() raises nothing.
class RibbonSlider : public QSlider {
    Q_OBJECT
  public:
    static constexpr int kWidth = 100;

    RibbonSlider(const QString& name, QWidget* parent = nullptr);

    // Shows a value that comes from elsewhere (a mixer line's level, say) without raising changed():
    // showing a level is no request to set it.
    void setValueFromCode(int value);
    // False until a value has been set or the slider has been moved.
    bool hasValue() const { return m_hasValue; }

  signals:
    void changed(QObject* sender);
    // The slider has received the keyboard focus.
    void entered(QObject* sender);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_hasValue = false;
    // True while setValueFromCode() is at work, so that the value change it causes is not taken
    // for a move of the player's.
    bool m_settingFromCode = false;
};

// A drop-down list of a ribbon item. Its value is a text that need not be one of its entries; a value
// that is no entry is shown all the same. The list raises valueEdited when the player changes
// the value, with its editor as the sender; values set from code raise nothing.
class RibbonComboBox : public QComboBox {
    Q_OBJECT
  public:
    static constexpr int kWidth = 100;

    // acceptsTypedText: the player may also type a value that is no entry.
    RibbonComboBox(const QString& name, bool acceptsTypedText, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString& value);
    QStringList entries() const;
    void clearEntries();
    void addEntry(const QString& text);
    // The first entry equal to text when letter case is ignored, or -1.
    int entryIndex(const QString& text) const;

    // The editor through which the player changes the value; it is the sender of valueEdited.
    QObject* editor() const { return m_editor; }
    // The editor shows the value greyed while it is disabled; the player can still choose another
    // entry. Disabling the item itself (setEnabled) closes the list to the player.
    bool editorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool enabled);

    // The list that a change handler's sender belongs to: the list itself or its editor.
    static RibbonComboBox* fromSource(QObject* source);

  signals:
    void valueEdited(QObject* sender);
    void entered(QObject* sender);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    void postValue(const QString& value);

    QString m_value;
    QObject* m_editor;
    bool m_editorEnabled = true;
};

// A text edit that takes only what its validator allows: a keystroke after which the text is invalid
// is refused, and the value is posted only when the whole text is acceptable. Leaving the edit with
// a text that is not acceptable brings back the last posted value.
class RibbonMaskEdit : public QLineEdit {
    Q_OBJECT
  public:
    // The edit takes the validator over.
    RibbonMaskEdit(const QString& name, QValidator* validator, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    // Shows value and takes it as posted, whether it matches or not.
    void setValue(const QString& value);

  signals:
    void valueEdited(QObject* sender);

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString m_value;
};
