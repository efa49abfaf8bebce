#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <utility>

namespace km::ui {

/// The signal of every observable variable; a class template cannot declare signals itself.
class VarSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    /// Emitted after every write, also when the written value equals the old one.
    void written();
};

/// One of the window's values, shared by the controls that show or change it and watched by
/// the controller: connect to `written` to run after every write. Window thread only.
template <class T>
class Var : public VarSignals {
public:
    explicit Var(T initial = T(), QObject* parent = nullptr)
        : VarSignals(parent), m_value(std::move(initial))
    {
    }

    const T& get() const { return m_value; }

    /// Stores the value and then tells every watcher, whether or not it changed.
    void set(T value)
    {
        Q_ASSERT(QThread::currentThread() == thread());
        m_value = std::move(value);
        Q_EMIT written();
    }

private:
    T m_value;
};

using StringVar = Var<QString>;
using IntVar = Var<int>;
using BoolVar = Var<bool>;

}  // namespace km::ui
