/*
 * Converts each model record to and from JSON and applies partial edits to it. fromJson reads
 * through JsonFields, which names the record type in its errors, and fills a missing key with a
 * default, a fresh prefixed id or the current time; only JournalEntry dates and BrainEdge ends are
 * read with required lookups. One templated writeJson per type drives either a tree writer
 * (toJson) or a text writer that can skip one key (toJsonText), so both forms list the same keys
 * in the same order. copyWith copies the record and overwrites only the fields whose change is
 * set, and no copyWith changes an id field.
 */
#include "model/app_models.h"

#include "model/clock.h"
#include "model/json_writers.h"

namespace varn {
namespace {

// A set change replaces the field and an empty one leaves it, so a Changes value with nothing set
// gives an equal copy.
template <typename T> void apply(T& field, const std::optional<T>& change)
{
    if (change)
        field = *change;
}

// Sticky notes and brain nodes tell an absent emoji (the pin) from an
// explicit null (no emoji).
std::optional<QString> readEmoji(const JsonFields& fields)
{
    // Only StickyNote and BrainNode read their emoji through this, and both fall back to
    // defaultStickyEmoji when the key is missing.
    if (!fields.has("emoji"))
        return defaultStickyEmoji;
    return fields.optionalText("emoji");
}

auto identifier(const char* prefix)
{
    // This returns a generator, not an id. textOr receives the callable, so a fresh prefixed id is
    // made only when it is invoked. The captured pointer is copied, which holds because every
    // caller passes a string literal.
    return [prefix] { return newIdentifier(QString::fromLatin1(prefix)); };
}

// Clock::now is wrapped as a plain function so it can be passed to instantOr as the fallback for a
// missing time.
Instant now() { return Clock::now(); }

template <typename R> Json treeOf(const R& record)
{
    // The same writeJson template serves both writers; this one builds a Json tree in memory.
    JsonTreeWriter out;
    record.writeJson(out);
    return out.take();
}

template <typename R> std::string textOf(const R& record, const char* omittedKey)
{
    // omittedKey goes to the text writer, which leaves that key out. The repository uses this to
    // store parents without their child lists.
    JsonTextWriter out(omittedKey);
    record.writeJson(out);
    return out.take();
}

} // namespace

// TaskStep

TaskStep TaskStep::fromJson(const Json& map)
{
    // A step without an id gets a fresh step- id, so reading the same id-less JSON twice gives two
    // different ids.
    const JsonFields f(map, "TaskStep");
    return TaskStep{
        .id = f.textOr("id", identifier("step-")),
        .text = f.text("text", {}),
        .completed = f.flag("completed"),
    };
}

template <typename Out> void TaskStep::writeJson(Out& out) const
{
    // The keys are written in a fixed order, and fromJson reads each of them back by name.
    out.beginObject();
    out.key("id");
    out.text(id);
    out.key("text");
    out.text(text);
    out.key("completed");
    out.boolean(completed);
    out.end();
}

Json TaskStep::toJson() const { return treeOf(*this); }

std::string TaskStep::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

// The id is copied unchanged; only text and completed can be set.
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
    // Missing positions fall back to x 24 and y 72. steps is read from the payload here, and
    // readNotes then replaces it with the step rows.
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

template <typename Out> void StickyNote::writeJson(Out& out) const
{
    out.beginObject();
    out.key("id");
    out.text(id);
    out.key("text");
    out.text(text);
    out.key("status");
    writeEnum(out, status);
    out.key("x");
    out.number(x);
    out.key("y");
    out.number(y);
    out.key("archived");
    out.boolean(archived);
    out.key("category");
    writeEnum(out, category);
    out.key("emoji");
    writeText(out, emoji);
    // steps is the key the repository omits when it stores a note's payload.
    out.key("steps");
    writeList(out, steps);
    out.key("paperColor");
    out.colour(paperColor);
    out.end();
}

Json StickyNote::toJson() const { return treeOf(*this); }

std::string StickyNote::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

// steps is replaced as a whole list, not merged step by step.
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
    // A missing fileName becomes "image", and a missing addedAt becomes the clock's current time.
    const JsonFields f(map, "JournalAttachment");
    return JournalAttachment{
        .id = f.textOr("id", identifier("attachment-")),
        .fileName = f.text("fileName", QStringLiteral("image")),
        .relativePath = f.text("relativePath", {}),
        .addedAt = f.instantOr("addedAt", now),
        .mimeType = f.optionalText("mimeType"),
    };
}

template <typename Out> void JournalAttachment::writeJson(Out& out) const
{
    out.beginObject();
    out.key("id");
    out.text(id);
    out.key("fileName");
    out.text(fileName);
    out.key("relativePath");
    out.text(relativePath);
    out.key("addedAt");
    writeInstant(out, addedAt);
    out.key("mimeType");
    writeText(out, mimeType);
    out.end();
}

Json JournalAttachment::toJson() const { return treeOf(*this); }

std::string JournalAttachment::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

// Every field except id can be changed.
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
    // date has no fallback and is read with requiredInstant. Entries carry no id, so the
    // repository keys their rows with journalEntryRowId.
    const JsonFields f(map, "JournalEntry");
    return JournalEntry{
        .date = f.requiredInstant("date"),
        .text = f.text("text", {}),
        .mood = f.enumeration("mood", Mood::okay),
        .moodEmoji = f.text("moodEmoji", {}),
        .attachments = f.records<JournalAttachment>("attachments"),
    };
}

template <typename Out> void JournalEntry::writeJson(Out& out) const
{
    out.beginObject();
    out.key("date");
    writeInstant(out, date);
    out.key("text");
    out.text(text);
    out.key("mood");
    writeEnum(out, mood);
    out.key("moodEmoji");
    out.text(moodEmoji);
    // attachments is the key the repository omits when it stores an entry's payload.
    out.key("attachments");
    writeList(out, attachments);
    out.end();
}

Json JournalEntry::toJson() const { return treeOf(*this); }

std::string JournalEntry::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

JournalEntry JournalEntry::copyWith(const Changes& changes) const
{
    // All five fields can be changed, date and attachments included.
    JournalEntry out = *this;
    apply(out.date, changes.date);
    apply(out.text, changes.text);
    apply(out.mood, changes.mood);
    apply(out.moodEmoji, changes.moodEmoji);
    apply(out.attachments, changes.attachments);
    return out;
}

// An empty moodEmoji falls back to the label's emoji for mood. For example, a blank moodEmoji with
// Mood::okay shows MoodLabel::emoji(Mood::okay).
QString JournalEntry::displayEmoji() const { return moodEmoji.isEmpty() ? MoodLabel::emoji(mood) : moodEmoji; }

// DoodlePoint and DoodleStroke

DoodlePoint DoodlePoint::fromJson(const Json& map)
{
    const JsonFields f(map, "DoodlePoint");
    // Both coordinates default to 0, so an empty object reads as the origin.
    return DoodlePoint{.x = f.number("x", 0), .y = f.number("y", 0)};
}

template <typename Out> void DoodlePoint::writeJson(Out& out) const
{
    out.beginObject();
    out.key("x");
    out.number(x);
    out.key("y");
    out.number(y);
    out.end();
}

Json DoodlePoint::toJson() const { return treeOf(*this); }

std::string DoodlePoint::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

DoodleStroke DoodleStroke::fromJson(const Json& map)
{
    const JsonFields f(map, "DoodleStroke");
    // A missing color and width fall back to fixed defaults, and the width defaults to 2.5.
    return DoodleStroke{
        .points = f.records<DoodlePoint>("points"),
        .color = f.colour("color", 0xFF3B2A20),
        .width = f.number("width", 2.5),
    };
}

template <typename Out> void DoodleStroke::writeJson(Out& out) const
{
    out.beginObject();
    out.key("points");
    writeList(out, points);
    out.key("color");
    out.colour(color);
    out.key("width");
    out.number(width);
    out.end();
}

Json DoodleStroke::toJson() const { return treeOf(*this); }

std::string DoodleStroke::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

DoodleStroke DoodleStroke::copyWith(const Changes& changes) const
{
    // points is replaced as a whole list, like every list in these copyWith methods.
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
    // Missing createdAt and updatedAt take notebookNoteFallbackInstant, a fixed instant rather
    // than the current time. Reading the same JSON twice therefore gives equal times, though a
    // missing id still gets a fresh notebook-note- id each time.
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

// doodles stay inside the note's payload; notebook notes have no child table, and the repository
// stores their full JSON.
template <typename Out> void NotebookNote::writeJson(Out& out) const
{
    out.beginObject();
    out.key("id");
    out.text(id);
    out.key("title");
    out.text(title);
    out.key("body");
    out.text(body);
    out.key("emoji");
    out.text(emoji);
    out.key("x");
    out.number(x);
    out.key("y");
    out.number(y);
    out.key("paperColor");
    out.colour(paperColor);
    out.key("archived");
    out.boolean(archived);
    out.key("doodles");
    writeList(out, doodles);
    out.key("createdAt");
    writeInstant(out, createdAt);
    out.key("updatedAt");
    writeInstant(out, updatedAt);
    out.end();
}

Json NotebookNote::toJson() const { return treeOf(*this); }

std::string NotebookNote::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

NotebookNote NotebookNote::copyWith(const Changes& changes) const
{
    // createdAt and updatedAt change only when set here; copyWith stamps no time of its own.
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
    // taskId stays empty when absent. emoji goes through readEmoji, so a node without the key
    // shows the default emoji.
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

template <typename Out> void BrainNode::writeJson(Out& out) const
{
    out.beginObject();
    out.key("id");
    out.text(id);
    out.key("text");
    out.text(text);
    out.key("x");
    out.number(x);
    out.key("y");
    out.number(y);
    out.key("taskId");
    writeText(out, taskId);
    out.key("emoji");
    writeText(out, emoji);
    out.key("paperColor");
    out.colour(paperColor);
    out.end();
}

Json BrainNode::toJson() const { return treeOf(*this); }

std::string BrainNode::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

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
    // Both ends are read with requiredText and have no fallback.
    return BrainEdge{.from = f.requiredText("from"), .to = f.requiredText("to")};
}

template <typename Out> void BrainEdge::writeJson(Out& out) const
{
    out.beginObject();
    out.key("from");
    out.text(from);
    out.key("to");
    out.text(to);
    out.end();
}

Json BrainEdge::toJson() const { return treeOf(*this); }

std::string BrainEdge::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

BrainEdge BrainEdge::copyWith(const Changes& changes) const
{
    // Edges carry no id, so from and to are the only fields to change.
    BrainEdge out = *this;
    apply(out.from, changes.from);
    apply(out.to, changes.to);
    return out;
}

// MemoryJarEntry

MemoryJarEntry MemoryJarEntry::fromJson(const Json& map)
{
    const JsonFields f(map, "MemoryJarEntry");
    // mood and photo are looked up directly. A mood key that is found goes through enumByName with
    // calm as its default, and one that is not found leaves mood empty. A photo becomes a
    // JournalAttachment only when it is a JSON object, so any other value, null included, leaves
    // it empty.
    const Json* mood = f.find("mood");
    const Json* photo = f.find("photo");
    return MemoryJarEntry{
        .id = f.textOr("id", identifier("memory-")),
        .text = f.text("text", {}),
        .createdAt = f.instantOr("createdAt", now),
        .mood = mood ? std::optional(enumByName(mood, Mood::calm)) : std::nullopt,
        .photo = photo && photo->is_object() ? std::optional(JournalAttachment::fromJson(*photo)) : std::nullopt,
    };
}

template <typename Out> void MemoryJarEntry::writeJson(Out& out) const
{
    out.beginObject();
    out.key("id");
    out.text(id);
    out.key("text");
    out.text(text);
    out.key("createdAt");
    writeInstant(out, createdAt);
    // Empty optionals are written as an explicit null. fromJson's object check turns a null photo
    // back into none.
    out.key("mood");
    if (mood)
        writeEnum(out, *mood);
    else
        out.null();
    out.key("photo");
    if (photo)
        photo->writeJson(out);
    else
        out.null();
    out.end();
}

Json MemoryJarEntry::toJson() const { return treeOf(*this); }

std::string MemoryJarEntry::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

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
    // A missing source reads as stickyNote, and a missing sourceId as empty text.
    return CollectionReference{
        .source = f.enumeration("source", CollectionSource::stickyNote),
        .sourceId = f.text("sourceId", {}),
    };
}

template <typename Out> void CollectionReference::writeJson(Out& out) const
{
    out.beginObject();
    out.key("source");
    writeEnum(out, source);
    out.key("sourceId");
    out.text(sourceId);
    out.end();
}

Json CollectionReference::toJson() const { return treeOf(*this); }

std::string CollectionReference::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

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
    // references is read from JSON here, and readCollections replaces it with the rows of
    // collection_items.
    return KelpCollection{
        .id = f.textOr("id", identifier("collection-")),
        .name = f.text("name", QStringLiteral("Collection")),
        .color = f.colour("color", 0xFF6B7F6A),
        .pinned = f.flag("pinned"),
        .references = f.records<CollectionReference>("references"),
    };
}

template <typename Out> void KelpCollection::writeJson(Out& out) const
{
    out.beginObject();
    out.key("id");
    out.text(id);
    out.key("name");
    out.text(name);
    out.key("color");
    out.colour(color);
    out.key("pinned");
    out.boolean(pinned);
    out.key("references");
    writeList(out, references);
    out.end();
}

Json KelpCollection::toJson() const { return treeOf(*this); }

std::string KelpCollection::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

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
    // Every list and setting is optional. An empty object gives empty lists, the two flags as flag
    // reads them, and each style at its default.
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

// The whole text is parsed into a tree first, and the records are then built from it.
AppData AppData::fromJsonText(std::string_view text) { return fromJson(parseJson(text)); }

template <typename Out> void AppData::writeJson(Out& out) const
{
    // The settings keys sit between the lists. fromJson looks each key up by name, so this order
    // does not affect reading.
    out.beginObject();
    out.key("notes");
    writeList(out, notes);
    out.key("notebookNotes");
    writeList(out, notebookNotes);
    out.key("entries");
    writeList(out, entries);
    out.key("brainNodes");
    writeList(out, brainNodes);
    out.key("brainEdges");
    writeList(out, brainEdges);
    out.key("darkMode");
    out.boolean(darkMode);
    out.key("autoArchiveDone");
    out.boolean(autoArchiveDone);
    out.key("collections");
    writeList(out, collections);
    out.key("memories");
    writeList(out, memories);
    out.key("paperTone");
    writeEnum(out, paperTone);
    out.key("writingStyle");
    writeEnum(out, writingStyle);
    out.key("motionStyle");
    writeEnum(out, motionStyle);
    out.key("sidebarStyle");
    writeEnum(out, sidebarStyle);
    out.end();
}

Json AppData::toJson() const { return treeOf(*this); }

std::string AppData::toJsonText(const char* omittedKey) const { return textOf(*this, omittedKey); }

AppData AppData::copyWith(const Changes& changes) const
{
    // Lists are replaced whole, so changing one note means passing the full notes list with that
    // note updated.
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
