// Finding a part of a window by the object name it has always had, for tests that look inside.
#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

// The child of `window` named `name`; a test that asks for a part the window lacks fails here.
template <class T> T* part(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "the window has no part named " << name;
    return found;
}
