#pragma once

#include <QByteArray>
#include <chrono>

// Whether the session bus that DBUS_SESSION_BUS_ADDRESS names answers within `limit`. The
// toolkit's accessibility connects to the bus while the first window is built and waits for the
// bus's greeting without a time limit; a bus that accepts and never answers would keep the window
// from ever showing. The probe connects, says its first word of the protocol and waits for any
// reply, then hangs up. Only the local transports (unix: path, abstract name, runtime folder)
// are probed; any other address counts as answering, as the probe cannot tell.
bool SessionBusAnswers(const QByteArray& address, const QByteArray& runtimeDir,
                       std::chrono::milliseconds limit);
