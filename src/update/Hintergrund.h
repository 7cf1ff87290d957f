// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a blocking piece of work (an FTP call) on a thread of its own while the
// GUI thread keeps handling events, so the dialogs repaint and "Abbrechen"
// can be pressed. Whatever the work throws is thrown again here; its result is
// returned. Progress reaches the dialogs through queued signals.

#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

template <class Arbeit> auto imHintergrund(Arbeit&& arbeit) -> std::invoke_result_t<Arbeit&> {
    using Ergebnis = std::invoke_result_t<Arbeit&>;
    std::exception_ptr fehler;
    std::conditional_t<std::is_void_v<Ergebnis>, bool, std::optional<Ergebnis>> ergebnis{};
    std::unique_ptr<QThread> faden(QThread::create([&] {
        try {
            if constexpr (std::is_void_v<Ergebnis>)
                arbeit();
            else
                ergebnis.emplace(arbeit());
        } catch (...) {
            fehler = std::current_exception();
        }
    }));
    QEventLoop schleife;
    // Queued: the thread ends on its own, the loop hears of it in the GUI thread.
    QObject::connect(faden.get(), &QThread::finished, &schleife, &QEventLoop::quit,
                     Qt::QueuedConnection);
    faden->start();
    schleife.exec();
    faden->wait();
    if (fehler)
        std::rethrow_exception(fehler);
    if constexpr (!std::is_void_v<Ergebnis>)
        return std::move(*ergebnis);
}
