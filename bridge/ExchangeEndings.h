#pragma once

#include <QByteArray>
#include <QObject>

// Tells whoever listens that a bridge exchange has ended, after its completion ran and it left
// the active connections: those who show what the bridge holds learn when our writes are through.
class ExchangeEndings : public QObject {
    Q_OBJECT
public:
    static ExchangeEndings& shared();

signals:
    // The HTTP method of the exchange's request; it ended with a reply or with a failure.
    void exchangeEnded(const QByteArray& method);

private:
    ExchangeEndings() = default;
};
