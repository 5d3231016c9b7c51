#pragma once

#include <QNetworkAccessManager>

namespace varn::test {

// Counts the requests the client starts, so a test can tell that none went out.
class CountingNetwork final : public QNetworkAccessManager {
public:
    int started = 0;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override
    {
        ++started;
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
};

} // namespace varn::test
