// ErrorSource: whoever an error came from, as the exception log names it.
#pragma once

class QObject;

// An object (whose owner chain the log records), no one, or something that is not an object of
// the window at all.
class ErrorSource {
  public:
    // nullptr means no source. Not explicit, so that any object can be handed in where an error
    // is reported.
    ErrorSource(const QObject* object = nullptr) noexcept : m_object(object) {}

    // A source that exists but is not an object of the window; the log names it "Not Component".
    static ErrorSource notComponent() noexcept {
        ErrorSource source;
        source.m_notComponent = true;
        return source;
    }

    const QObject* object() const noexcept { return m_object; }
    bool isNone() const noexcept { return m_object == nullptr && !m_notComponent; }
    bool isComponent() const noexcept { return m_object != nullptr; }

  private:
    const QObject* m_object = nullptr;
    bool m_notComponent = false;
};
