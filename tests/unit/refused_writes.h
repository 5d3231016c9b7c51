#pragma once

#include "data/database/sql_connection.h"

#include <QDir>
#include <QString>
#include <QStringList>

// Makes the notebook's database refuse every change, as a full disk or a
// broken file would, while the application keeps it open.
namespace varn::test {

inline std::string notebookFile(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("varn.sqlite")).toStdString();
}

// Every later insert, update and delete of any table fails.
inline void refuseWrites(const QString& directory)
{
    SqlConnection connection(notebookFile(directory));
    QStringList tables;
    connection.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", {},
                     [&](const SqlRow& row) { tables.append(row.qtext("name")); });
    std::string script;
    for (const QString& table : tables) {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
            script += "CREATE TRIGGER refuse_" + std::string(event) + "_" + table.toStdString() + " BEFORE " + event
                      + " ON " + table.toStdString() + " BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
        }
    }
    connection.executeScript(script);
}

// Writes succeed again.
inline void allowWrites(const QString& directory)
{
    SqlConnection connection(notebookFile(directory));
    QStringList triggers;
    connection.query("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'refuse_%'", {},
                     [&](const SqlRow& row) { triggers.append(row.qtext("name")); });
    std::string script;
    for (const QString& trigger : triggers)
        script += "DROP TRIGGER " + trigger.toStdString() + ";";
    connection.executeScript(script);
}

} // namespace varn::test
