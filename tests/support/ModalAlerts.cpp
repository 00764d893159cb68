/*
 * Polls every 5 ms from a timer owned by the application, so polling goes on inside the alert's
 * modal event loop. The first poll that finds a message box as the active modal widget stops and
 * deletes the timer, and so does a poll after the timeout.
 */
#include "ModalAlerts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

void whenAlertShows(std::function<void(QMessageBox* alert)> handle, int timeoutMs) {
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, timeoutMs, handle = std::move(handle)] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!alert && waited->elapsed() < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (alert)
            handle(alert);
    });
    poll->start(5);
}
