/*
 * Serves a loopback port and answers each complete HTTP request with one fixed status and JSON
 * body. The constructor wires every accepted socket's readyRead to readFrom. readFrom buffers
 * bytes per socket until the headers and the declared body have arrived, records the request line,
 * then answers at once or parks the socket while holdAnswers is set. release answers the parked
 * sockets with whatever status_ and body_ hold at that moment.
 */
#include "canned_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <stdexcept>
#include <utility>

namespace varn::test {

CannedHttpServer::CannedHttpServer()
{
    // Listening without a port picks a free one, which port() reports.
    if (!server_.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no loopback port to listen on");
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readFrom(socket); });
    });
}

void CannedHttpServer::answerWith(int status, QByteArray body)
{
    status_ = status;
    body_ = std::move(body);
}

bool CannedHttpServer::waitForRequests(int count)
{
    const QDeadlineTimer deadline(5'000);
    while (requests_.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return requests_.size() >= count;
}

void CannedHttpServer::release()
{
    holdAnswers = false;
    for (QTcpSocket* socket : std::exchange(held_, {}))
        answer(socket);
}

void CannedHttpServer::readFrom(QTcpSocket* socket)
{
    QByteArray& received = received_[socket];
    received += socket->readAll();
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    qsizetype length = 0;
    for (const QByteArray& line : received.left(headerEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    // For example, headers ending at index 100 with Content-Length 5 make the request whole once
    // 109 bytes are buffered.
    if (received.size() < headerEnd + 4 + length)
        return;
    // Only the request line is kept.
    requests_.append(received.left(received.indexOf("\r\n")));
    received_.remove(socket);
    if (holdAnswers)
        held_.append(socket);
    else
        answer(socket);
}

void CannedHttpServer::answer(QTcpSocket* socket)
{
    socket->write("HTTP/1.1 " + QByteArray::number(status_)
                  + " Canned\r\nContent-Type: application/json\r\n"
                    "Content-Length: "
                  + QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
    // Closing after the write matches the Connection: close header, so each socket gets exactly
    // one answer.
    socket->disconnectFromHost();
}

} // namespace varn::test
