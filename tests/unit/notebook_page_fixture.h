#pragma once

#include "model/app_models.h"

namespace varn::test {

// A notebook page at (`x`, `y`), written and last changed on day `day` of March 2026.
inline NotebookNote page(const QString& id, double x, double y, int day)
{
    NotebookNote note;
    note.id = id;
    note.title = "Page " + id;
    note.body = "Thoughts on " + id;
    note.x = x;
    note.y = y;
    note.createdAt = Instant::local(2026, 3, day);
    note.updatedAt = note.createdAt;
    return note;
}

} // namespace varn::test
