#pragma once

#include "model/enums.h"
#include "model/instant.h"
#include "model/json_form.h"

#include <QList>
#include <QString>

#include <optional>

// The records of the notebook. Each is a value: a change always makes a new
// record through `copyWith` (or a fresh construction), and `toJson` writes the
// keys in their fixed order. Colours are 32-bit ARGB.
namespace varn {

using Argb = quint32;

// For `copyWith`: a field that may be kept (not given), replaced, or cleared.
template <typename T> using Change = std::optional<T>;
// For optional fields: outer empty = keep, inner empty = clear.
template <typename T> using OptionalChange = std::optional<std::optional<T>>;
// The change that clears an optional field: `.emoji = cleared<QString>()`.
template <typename T> OptionalChange<T> cleared() { return std::optional<T>{}; }

inline constexpr Argb defaultStickyPaper = 0xFFF2C978;
inline const QString defaultStickyEmoji = QStringLiteral("📌");

struct TaskStep {
    QString id;
    QString text;
    bool completed = false;

    struct Changes {
        Change<QString> text;
        Change<bool> completed;
    };

    static TaskStep fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    TaskStep copyWith(const Changes& changes) const;
    friend bool operator==(const TaskStep&, const TaskStep&) = default;
};

struct StickyNote {
    QString id;
    QString text;
    NoteStatus status = NoteStatus::todo;
    double x = 24;
    double y = 72;
    bool archived = false;
    TaskCategory category = TaskCategory::personal;
    std::optional<QString> emoji = defaultStickyEmoji;
    QList<TaskStep> steps;
    Argb paperColor = defaultStickyPaper;

    struct Changes {
        Change<QString> text;
        Change<NoteStatus> status;
        Change<double> x;
        Change<double> y;
        Change<bool> archived;
        Change<TaskCategory> category;
        OptionalChange<QString> emoji;
        Change<QList<TaskStep>> steps;
        Change<Argb> paperColor;
    };

    static StickyNote fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    StickyNote copyWith(const Changes& changes) const;
    friend bool operator==(const StickyNote&, const StickyNote&) = default;
};

struct JournalAttachment {
    QString id;
    QString fileName = QStringLiteral("image");
    QString relativePath;
    Instant addedAt;
    std::optional<QString> mimeType;

    struct Changes {
        Change<QString> fileName;
        Change<QString> relativePath;
        Change<Instant> addedAt;
        OptionalChange<QString> mimeType;
    };

    static JournalAttachment fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    JournalAttachment copyWith(const Changes& changes) const;
    friend bool operator==(const JournalAttachment&, const JournalAttachment&) = default;
};

// The entry of one calendar day; found by its date, it has no id of its own.
struct JournalEntry {
    Instant date;
    QString text;
    Mood mood = Mood::okay;
    QString moodEmoji; // empty: use the mood's own emoji
    QList<JournalAttachment> attachments;

    struct Changes {
        Change<Instant> date;
        Change<QString> text;
        Change<Mood> mood;
        Change<QString> moodEmoji;
        Change<QList<JournalAttachment>> attachments;
    };

    static JournalEntry fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    JournalEntry copyWith(const Changes& changes) const;
    QString displayEmoji() const;
    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct DoodlePoint {
    double x = 0;
    double y = 0;

    static DoodlePoint fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    friend bool operator==(const DoodlePoint&, const DoodlePoint&) = default;
};

struct DoodleStroke {
    QList<DoodlePoint> points;
    Argb color = 0xFF3B2A20;
    double width = 2.5;

    struct Changes {
        Change<QList<DoodlePoint>> points;
        Change<Argb> color;
        Change<double> width;
    };

    static DoodleStroke fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    DoodleStroke copyWith(const Changes& changes) const;
    friend bool operator==(const DoodleStroke&, const DoodleStroke&) = default;
};

// 1 January 2026, 00:00 local time: the instant of notebook notes written without one.
Instant notebookNoteFallbackInstant();

struct NotebookNote {
    QString id;
    QString title = QStringLiteral("Untitled page");
    QString body;
    QString emoji = QStringLiteral("📝");
    double x = 36;
    double y = 36;
    Argb paperColor = 0xFFFFF8ED;
    bool archived = false;
    QList<DoodleStroke> doodles;
    Instant createdAt = notebookNoteFallbackInstant();
    Instant updatedAt = notebookNoteFallbackInstant();

    struct Changes {
        Change<QString> title;
        Change<QString> body;
        Change<QString> emoji;
        Change<double> x;
        Change<double> y;
        Change<Argb> paperColor;
        Change<bool> archived;
        Change<QList<DoodleStroke>> doodles;
        Change<Instant> createdAt;
        Change<Instant> updatedAt;
    };

    static NotebookNote fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    NotebookNote copyWith(const Changes& changes) const;
    friend bool operator==(const NotebookNote&, const NotebookNote&) = default;
};

struct BrainNode {
    QString id;
    QString text;
    double x = 80;
    double y = 80;
    std::optional<QString> taskId;
    std::optional<QString> emoji = defaultStickyEmoji;
    Argb paperColor = defaultStickyPaper;

    struct Changes {
        Change<QString> text;
        Change<double> x;
        Change<double> y;
        OptionalChange<QString> taskId;
        OptionalChange<QString> emoji;
        Change<Argb> paperColor;
    };

    static BrainNode fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    BrainNode copyWith(const Changes& changes) const;
    friend bool operator==(const BrainNode&, const BrainNode&) = default;
};

// An undirected link between two nodes, stored as an ordered pair.
struct BrainEdge {
    QString from;
    QString to;

    struct Changes {
        Change<QString> from;
        Change<QString> to;
    };

    static BrainEdge fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    BrainEdge copyWith(const Changes& changes) const;
    friend bool operator==(const BrainEdge&, const BrainEdge&) = default;
};

struct MemoryJarEntry {
    QString id;
    QString text;
    Instant createdAt;
    std::optional<Mood> mood;
    std::optional<JournalAttachment> photo;

    struct Changes {
        Change<QString> text;
        Change<Instant> createdAt;
        OptionalChange<Mood> mood;
        OptionalChange<JournalAttachment> photo;
    };

    static MemoryJarEntry fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    MemoryJarEntry copyWith(const Changes& changes) const;
    friend bool operator==(const MemoryJarEntry&, const MemoryJarEntry&) = default;
};

struct CollectionReference {
    CollectionSource source = CollectionSource::stickyNote;
    QString sourceId;

    struct Changes {
        Change<CollectionSource> source;
        Change<QString> sourceId;
    };

    static CollectionReference fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    CollectionReference copyWith(const Changes& changes) const;
    friend bool operator==(const CollectionReference&, const CollectionReference&) = default;
};

struct KelpCollection {
    QString id;
    QString name = QStringLiteral("Collection");
    Argb color = 0xFF6B7F6A;
    bool pinned = false;
    QList<CollectionReference> references;

    struct Changes {
        Change<QString> name;
        Change<Argb> color;
        Change<bool> pinned;
        Change<QList<CollectionReference>> references;
    };

    static KelpCollection fromJson(const Json& map);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    KelpCollection copyWith(const Changes& changes) const;
    friend bool operator==(const KelpCollection&, const KelpCollection&) = default;
};

// The whole snapshot of one user's notebook. Default-constructed, it is the
// empty snapshot shown before anything is loaded.
struct AppData {
    QList<StickyNote> notes;
    QList<NotebookNote> notebookNotes;
    QList<JournalEntry> entries;
    QList<BrainNode> brainNodes;
    QList<BrainEdge> brainEdges;
    bool darkMode = false;
    bool autoArchiveDone = false; // carried through unchanged; nothing sets it
    QList<KelpCollection> collections;
    QList<MemoryJarEntry> memories;
    PaperTone paperTone = PaperTone::cream;
    WritingStyle writingStyle = WritingStyle::handwritten;
    MotionStyle motionStyle = MotionStyle::kelp;
    SidebarStyle sidebarStyle = SidebarStyle::normal;

    // `autoArchiveDone` is not among the changes: a copy always keeps it.
    struct Changes {
        Change<QList<StickyNote>> notes;
        Change<QList<NotebookNote>> notebookNotes;
        Change<QList<JournalEntry>> entries;
        Change<QList<BrainNode>> brainNodes;
        Change<QList<BrainEdge>> brainEdges;
        Change<bool> darkMode;
        Change<QList<KelpCollection>> collections;
        Change<QList<MemoryJarEntry>> memories;
        Change<PaperTone> paperTone;
        Change<WritingStyle> writingStyle;
        Change<MotionStyle> motionStyle;
        Change<SidebarStyle> sidebarStyle;
    };

    static AppData fromJson(const Json& map);
    // Parses the text and reads the snapshot; any fault is a FormatError.
    static AppData fromJsonText(std::string_view text);
    Json toJson() const;
    // The compact text of toJson() (less one top-level key when given),
    // written without building the tree.
    std::string toJsonText(const char* omittedKey = nullptr) const;
    // Writes the fields, in their fixed order, to a JsonTreeWriter or JsonTextWriter.
    template <typename Out> void writeJson(Out& out) const;
    AppData copyWith(const Changes& changes) const;
    friend bool operator==(const AppData&, const AppData&) = default;
};

} // namespace varn
