/*
 * Catches any exception thrown while an event is delivered and reports it, naming the event type
 * and the receiver's class.
 */
#include "qtui/GuardedApplication.h"

#include "ui/Failures.h"

#include <QEvent>
#include <QMetaEnum>

#include <string>

namespace host::qtui {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The message is built lazily; an unnamed event type or a null receiver still yields
        // readable words.
        host::ui::ShowCaughtFailure([&] {
            const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
            const char* kind = receiver ? receiver->metaObject()->className() : "nothing";
            return std::string("Handling the event ") + (type ? type : "of an unknown type") + " of a " + kind;
        });
        return false;
    }
}

}  // namespace host::qtui
