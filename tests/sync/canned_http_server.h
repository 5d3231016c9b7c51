#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

class QTcpSocket;

namespace varn::test {

// Answers every HTTP request on loopback with the status and body the test
// set. While `holdAnswers` is set it keeps the answers back until `release()`,
// so the test can act while a request is in flight.
class CannedHttpServer {
public:
    CannedHttpServer();

    quint16 port() const { return server_.serverPort(); }
    void answerWith(int status, QByteArray body);
    bool holdAnswers = false;

    // The request lines received so far ("POST /auth/v1/token?... HTTP/1.1").
    const QList<QByteArray>& requests() const { return requests_; }
    // Runs the event loop until `count` requests came (or five seconds passed).
    bool waitForRequests(int count);
    // Sends the answers kept back.
    void release();

private:
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> received_;
    QList<QTcpSocket*> held_;
    QList<QByteArray> requests_;
    int status_ = 200;
    QByteArray body_;
};

} // namespace varn::test
