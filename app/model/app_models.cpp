#include "app_models.h"

#include "clock.h"

namespace varn {
namespace {

template <typename T> void apply(T& field, const std::optional<T>& change)
{
    if (change)
        field = *change;
}

template <typename R> Json listToJson(const QList<R>& records)
{
    Json out = Json::array();
    out.get_ref<Json::array_t&>().reserve(std::size_t(records.size()));
    for (const R& record : records)
        out.push_back(record.toJson());
    return out;
}

// Sticky notes and brain nodes tell an absent emoji (the pin) from an
// explicit null (no emoji).
std::optional<QString> readEmoji(const JsonFields& fields)
{
    if (!fields.has("emoji"))
        return defaultStickyEmoji;
    return fields.optionalText("emoji");
}

auto identifier(const char* prefix)
{
    return [prefix] { return newIdentifier(QString::fromLatin1(prefix)); };
}

Instant now() { return Clock::now(); }

} // namespace

// TaskStep

TaskStep TaskStep::fromJson(const Json& map)
{
    const JsonFields f(map, "TaskStep");
    return TaskStep{
        .id = f.textOr("id", identifier("step-")),
        .text = f.text("text", {}),
        .completed = f.flag("completed"),
    };
}

Json TaskStep::toJson() const
{
    return Json{{"id", textToJson(id)}, {"text", textToJson(text)}, {"completed", completed}};
}

TaskStep TaskStep::copyWith(const Changes& changes) const
{
    TaskStep out = *this;
    apply(out.text, changes.text);
    apply(out.completed, changes.completed);
    return out;
}

// StickyNote

StickyNote StickyNote::fromJson(const Json& map)
{
    const JsonFields f(map, "StickyNote");
    return StickyNote{
        .id = f.textOr("id", identifier("note-")),
        .text = f.text("text", {}),
        .status = f.enumeration("status", NoteStatus::todo),
        .x = f.number("x", 24),
        .y = f.number("y", 72),
        .archived = f.flag("archived"),
        .category = f.enumeration("category", TaskCategory::personal),
        .emoji = readEmoji(f),
        .steps = f.records<TaskStep>("steps"),
        .paperColor = f.colour("paperColor", defaultStickyPaper),
    };
}

Json StickyNote::toJson() const
{
    return Json{
        {"id", textToJson(id)},
        {"text", textToJson(text)},
        {"status", enumToJson(status)},
        {"x", x},
        {"y", y},
        {"archived", archived},
        {"category", enumToJson(category)},
        {"emoji", optionalTextToJson(emoji)},
        {"steps", listToJson(steps)},
        {"paperColor", paperColor},
    };
}

StickyNote StickyNote::copyWith(const Changes& changes) const
{
    StickyNote out = *this;
    apply(out.text, changes.text);
    apply(out.status, changes.status);
    apply(out.x, changes.x);
    apply(out.y, changes.y);
    apply(out.archived, changes.archived);
    apply(out.category, changes.category);
    apply(out.emoji, changes.emoji);
    apply(out.steps, changes.steps);
    apply(out.paperColor, changes.paperColor);
    return out;
}

// JournalAttachment

JournalAttachment JournalAttachment::fromJson(const Json& map)
{
    const JsonFields f(map, "JournalAttachment");
    return JournalAttachment{
        .id = f.textOr("id", identifier("attachment-")),
        .fileName = f.text("fileName", QStringLiteral("image")),
        .relativePath = f.text("relativePath", {}),
        .addedAt = f.instantOr("addedAt", now),
        .mimeType = f.optionalText("mimeType"),
    };
}

Json JournalAttachment::toJson() const
{
    return Json{
        {"id", textToJson(id)},
        {"fileName", textToJson(fileName)},
        {"relativePath", textToJson(relativePath)},
        {"addedAt", instantToJson(addedAt)},
        {"mimeType", optionalTextToJson(mimeType)},
    };
}

JournalAttachment JournalAttachment::copyWith(const Changes& changes) const
{
    JournalAttachment out = *this;
    apply(out.fileName, changes.fileName);
    apply(out.relativePath, changes.relativePath);
    apply(out.addedAt, changes.addedAt);
    apply(out.mimeType, changes.mimeType);
    return out;
}

// JournalEntry

JournalEntry JournalEntry::fromJson(const Json& map)
{
    const JsonFields f(map, "JournalEntry");
    return JournalEntry{
        .date = f.requiredInstant("date"),
        .text = f.text("text", {}),
        .mood = f.enumeration("mood", Mood::okay),
        .moodEmoji = f.text("moodEmoji", {}),
        .attachments = f.records<JournalAttachment>("attachments"),
    };
}

Json JournalEntry::toJson() const
{
    return Json{
        {"date", instantToJson(date)},
        {"text", textToJson(text)},
        {"mood", enumToJson(mood)},
        {"moodEmoji", textToJson(moodEmoji)},
        {"attachments", listToJson(attachments)},
    };
}

JournalEntry JournalEntry::copyWith(const Changes& changes) const
{
    JournalEntry out = *this;
    apply(out.date, changes.date);
    apply(out.text, changes.text);
    apply(out.mood, changes.mood);
    apply(out.moodEmoji, changes.moodEmoji);
    apply(out.attachments, changes.attachments);
    return out;
}

QString JournalEntry::displayEmoji() const
{
    return moodEmoji.isEmpty() ? MoodLabel::emoji(mood) : moodEmoji;
}

// DoodlePoint and DoodleStroke

DoodlePoint DoodlePoint::fromJson(const Json& map)
{
    const JsonFields f(map, "DoodlePoint");
    return DoodlePoint{.x = f.number("x", 0), .y = f.number("y", 0)};
}

Json DoodlePoint::toJson() const { return Json{{"x", x}, {"y", y}}; }

DoodleStroke DoodleStroke::fromJson(const Json& map)
{
    const JsonFields f(map, "DoodleStroke");
    return DoodleStroke{
        .points = f.records<DoodlePoint>("points"),
        .color = f.colour("color", 0xFF3B2A20),
        .width = f.number("width", 2.5),
    };
}

Json DoodleStroke::toJson() const
{
    return Json{{"points", listToJson(points)}, {"color", color}, {"width", width}};
}

DoodleStroke DoodleStroke::copyWith(const Changes& changes) const
{
    DoodleStroke out = *this;
    apply(out.points, changes.points);
    apply(out.color, changes.color);
    apply(out.width, changes.width);
    return out;
}

// NotebookNote

Instant notebookNoteFallbackInstant() { return Instant::local(2026, 1, 1); }

NotebookNote NotebookNote::fromJson(const Json& map)
{
    const JsonFields f(map, "NotebookNote");
    return NotebookNote{
        .id = f.textOr("id", identifier("notebook-note-")),
        .title = f.text("title", QStringLiteral("Untitled page")),
        .body = f.text("body", {}),
        .emoji = f.text("emoji", QStringLiteral("📝")),
        .x = f.number("x", 36),
        .y = f.number("y", 36),
        .paperColor = f.colour("paperColor", 0xFFFFF8ED),
        .archived = f.flag("archived"),
        .doodles = f.records<DoodleStroke>("doodles"),
        .createdAt = f.instantOr("createdAt", notebookNoteFallbackInstant),
        .updatedAt = f.instantOr("updatedAt", notebookNoteFallbackInstant),
    };
}

Json NotebookNote::toJson() const
{
    return Json{
        {"id", textToJson(id)},
        {"title", textToJson(title)},
        {"body", textToJson(body)},
        {"emoji", textToJson(emoji)},
        {"x", x},
        {"y", y},
        {"paperColor", paperColor},
        {"archived", archived},
        {"doodles", listToJson(doodles)},
        {"createdAt", instantToJson(createdAt)},
        {"updatedAt", instantToJson(updatedAt)},
    };
}

NotebookNote NotebookNote::copyWith(const Changes& changes) const
{
    NotebookNote out = *this;
    apply(out.title, changes.title);
    apply(out.body, changes.body);
    apply(out.emoji, changes.emoji);
    apply(out.x, changes.x);
    apply(out.y, changes.y);
    apply(out.paperColor, changes.paperColor);
    apply(out.archived, changes.archived);
    apply(out.doodles, changes.doodles);
    apply(out.createdAt, changes.createdAt);
    apply(out.updatedAt, changes.updatedAt);
    return out;
}

// BrainNode and BrainEdge

BrainNode BrainNode::fromJson(const Json& map)
{
    const JsonFields f(map, "BrainNode");
    return BrainNode{
        .id = f.textOr("id", identifier("brain-")),
        .text = f.text("text", {}),
        .x = f.number("x", 80),
        .y = f.number("y", 80),
        .taskId = f.optionalText("taskId"),
        .emoji = readEmoji(f),
        .paperColor = f.colour("paperColor", defaultStickyPaper),
    };
}

Json BrainNode::toJson() const
{
    return Json{
        {"id", textToJson(id)},
        {"text", textToJson(text)},
        {"x", x},
        {"y", y},
        {"taskId", optionalTextToJson(taskId)},
        {"emoji", optionalTextToJson(emoji)},
        {"paperColor", paperColor},
    };
}

BrainNode BrainNode::copyWith(const Changes& changes) const
{
    BrainNode out = *this;
    apply(out.text, changes.text);
    apply(out.x, changes.x);
    apply(out.y, changes.y);
    apply(out.taskId, changes.taskId);
    apply(out.emoji, changes.emoji);
    apply(out.paperColor, changes.paperColor);
    return out;
}

BrainEdge BrainEdge::fromJson(const Json& map)
{
    const JsonFields f(map, "BrainEdge");
    return BrainEdge{.from = f.requiredText("from"), .to = f.requiredText("to")};
}

Json BrainEdge::toJson() const { return Json{{"from", textToJson(from)}, {"to", textToJson(to)}}; }

BrainEdge BrainEdge::copyWith(const Changes& changes) const
{
    BrainEdge out = *this;
    apply(out.from, changes.from);
    apply(out.to, changes.to);
    return out;
}

// MemoryJarEntry

MemoryJarEntry MemoryJarEntry::fromJson(const Json& map)
{
    const JsonFields f(map, "MemoryJarEntry");
    const Json* mood = f.find("mood");
    const Json* photo = f.find("photo");
    return MemoryJarEntry{
        .id = f.textOr("id", identifier("memory-")),
        .text = f.text("text", {}),
        .createdAt = f.instantOr("createdAt", now),
        .mood = mood ? std::optional(enumByName(mood, Mood::calm)) : std::nullopt,
        .photo = photo && photo->is_object() ? std::optional(JournalAttachment::fromJson(*photo))
                                             : std::nullopt,
    };
}

Json MemoryJarEntry::toJson() const
{
    return Json{
        {"id", textToJson(id)},
        {"text", textToJson(text)},
        {"createdAt", instantToJson(createdAt)},
        {"mood", mood ? enumToJson(*mood) : Json(nullptr)},
        {"photo", photo ? photo->toJson() : Json(nullptr)},
    };
}

MemoryJarEntry MemoryJarEntry::copyWith(const Changes& changes) const
{
    MemoryJarEntry out = *this;
    apply(out.text, changes.text);
    apply(out.createdAt, changes.createdAt);
    apply(out.mood, changes.mood);
    apply(out.photo, changes.photo);
    return out;
}

// Collections

CollectionReference CollectionReference::fromJson(const Json& map)
{
    const JsonFields f(map, "CollectionReference");
    return CollectionReference{
        .source = f.enumeration("source", CollectionSource::stickyNote),
        .sourceId = f.text("sourceId", {}),
    };
}

Json CollectionReference::toJson() const
{
    return Json{{"source", enumToJson(source)}, {"sourceId", textToJson(sourceId)}};
}

CollectionReference CollectionReference::copyWith(const Changes& changes) const
{
    CollectionReference out = *this;
    apply(out.source, changes.source);
    apply(out.sourceId, changes.sourceId);
    return out;
}

KelpCollection KelpCollection::fromJson(const Json& map)
{
    const JsonFields f(map, "KelpCollection");
    return KelpCollection{
        .id = f.textOr("id", identifier("collection-")),
        .name = f.text("name", QStringLiteral("Collection")),
        .color = f.colour("color", 0xFF6B7F6A),
        .pinned = f.flag("pinned"),
        .references = f.records<CollectionReference>("references"),
    };
}

Json KelpCollection::toJson() const
{
    return Json{
        {"id", textToJson(id)},
        {"name", textToJson(name)},
        {"color", color},
        {"pinned", pinned},
        {"references", listToJson(references)},
    };
}

KelpCollection KelpCollection::copyWith(const Changes& changes) const
{
    KelpCollection out = *this;
    apply(out.name, changes.name);
    apply(out.color, changes.color);
    apply(out.pinned, changes.pinned);
    apply(out.references, changes.references);
    return out;
}

// AppData

AppData AppData::fromJson(const Json& map)
{
    const JsonFields f(map, "AppData");
    return AppData{
        .notes = f.records<StickyNote>("notes"),
        .notebookNotes = f.records<NotebookNote>("notebookNotes"),
        .entries = f.records<JournalEntry>("entries"),
        .brainNodes = f.records<BrainNode>("brainNodes"),
        .brainEdges = f.records<BrainEdge>("brainEdges"),
        .darkMode = f.flag("darkMode"),
        .autoArchiveDone = f.flag("autoArchiveDone"),
        .collections = f.records<KelpCollection>("collections"),
        .memories = f.records<MemoryJarEntry>("memories"),
        .paperTone = f.enumeration("paperTone", PaperTone::cream),
        .writingStyle = f.enumeration("writingStyle", WritingStyle::handwritten),
        .motionStyle = f.enumeration("motionStyle", MotionStyle::kelp),
        .sidebarStyle = f.enumeration("sidebarStyle", SidebarStyle::normal),
    };
}

AppData AppData::fromJsonText(std::string_view text) { return fromJson(parseJson(text)); }

Json AppData::toJson() const
{
    return Json{
        {"notes", listToJson(notes)},
        {"notebookNotes", listToJson(notebookNotes)},
        {"entries", listToJson(entries)},
        {"brainNodes", listToJson(brainNodes)},
        {"brainEdges", listToJson(brainEdges)},
        {"darkMode", darkMode},
        {"autoArchiveDone", autoArchiveDone},
        {"collections", listToJson(collections)},
        {"memories", listToJson(memories)},
        {"paperTone", enumToJson(paperTone)},
        {"writingStyle", enumToJson(writingStyle)},
        {"motionStyle", enumToJson(motionStyle)},
        {"sidebarStyle", enumToJson(sidebarStyle)},
    };
}

AppData AppData::copyWith(const Changes& changes) const
{
    AppData out = *this;
    apply(out.notes, changes.notes);
    apply(out.notebookNotes, changes.notebookNotes);
    apply(out.entries, changes.entries);
    apply(out.brainNodes, changes.brainNodes);
    apply(out.brainEdges, changes.brainEdges);
    apply(out.darkMode, changes.darkMode);
    apply(out.collections, changes.collections);
    apply(out.memories, changes.memories);
    apply(out.paperTone, changes.paperTone);
    apply(out.writingStyle, changes.writingStyle);
    apply(out.motionStyle, changes.motionStyle);
    apply(out.sidebarStyle, changes.sidebarStyle);
    return out;
}

} // namespace varn
