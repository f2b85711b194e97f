/*
 * Keeps queued references pointing at live fields while content is read in several passes.
 * Relocate walks an owner's current fields with a Relocator, which rebuilds each field's JSON
 * pointer and uses it to find the entries queued under that path, one OwnedEntries index per list.
 * Entries that the walk meets are repointed, and the owner's others are dropped afterwards.
 * Forget, Append and ReportUnsetRequired work on the same five lists, the last one after
 * references are resolved.
 */
#include "engine/data/PendingReferences.h"

#include <map>
#include <utility>

#include "engine/data/JsonText.h"

namespace engine {
namespace {

// The queued references of one owner in one list of PendingReferences, by field path, and which
// of them the walk of the owner's fields has met.
template <class Entry>
class OwnedEntries {
public:
    // Stores positions in entries, so the list must not grow, shrink or be reordered between
    // construction and DropUnmet.
    OwnedEntries(std::vector<Entry>& entries, const void* owner) : entries_(entries), owner_(owner), met_(entries.size()) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].key.owner == owner) byField_[entries[i].key.field].push_back(i);
        }
    }
    bool Empty() const { return byField_.empty(); }

    // Hands each entry queued for the field at path to repoint, and counts it met.
    template <class Repoint>
    void At(const std::string& path, Repoint repoint) {
        // Several entries may share one path, for instance after the same field was read twice;
        // all of them are repointed.
        const auto found = byField_.find(path);
        if (found == byField_.end()) return;
        for (size_t i : found->second) {
            met_[i] = true;
            repoint(entries_[i]);
        }
    }

    // Drops the owner's entries the walk did not meet, keeping the order of the rest.
    void DropUnmet() {
        // Compacts in place: with A, B, C and B unmet, C moves to slot 1 and the tail from slot 2
        // is erased. Positions in met_ and byField_ no longer match afterwards, so this must be
        // the last use of the object.
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].key.owner == owner_ && !met_[i]) continue;
            // The test avoids moving an entry onto itself, which could empty its strings.
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    }

private:
    std::vector<Entry>& entries_;
    const void* owner_;
    std::vector<bool> met_;
    std::map<std::string, std::vector<size_t>> byField_;
};

// Walks an owner's fields, tracking each field's path as the reader names it, and points the
// references queued for that path at the field.
class Relocator final : public ReferenceVisitor {
public:
    Relocator(PendingReferences& pending, const void* owner)
        : assets_(pending.assets, owner),
          objects_(pending.objects, owner),
          templates_(pending.templates, owner),
          calls_(pending.calls, owner),
          required_(pending.required, owner) {}

    bool Empty() const {
        return assets_.Empty() && objects_.Empty() && templates_.Empty() && calls_.Empty() && required_.Empty();
    }
    void DropUnmet() {
        assets_.DropUnmet();
        objects_.DropUnmet();
        templates_.DropUnmet();
        calls_.DropUnmet();
        required_.DropUnmet();
    }

protected:
    // Each push here or in BeginElement is matched by a pop in its End call, so paths_.back() is
    // the path of the value being visited, such as "/seats/1/holder".
    bool BeginField(const char* name) override {
        paths_.push_back(JsonText::Pointer(paths_.back(), name));
        return true;
    }
    void EndField() override { paths_.pop_back(); }
    void AssetValue(AssetSlot& slot) override {
        // An entry owns its slot through a unique_ptr, so each one gets its own clone.
        assets_.At(paths_.back(), [&](PendingAsset& entry) { entry.slot = slot.Clone(); });
    }
    void ObjectValue(ObjectSlot& slot) override {
        objects_.At(paths_.back(), [&](PendingObject& entry) { entry.slot = slot.Clone(); });
    }
    void TemplateValue(TemplateRef& value) override {
        templates_.At(paths_.back(), [&](PendingTemplate& entry) { entry.field = &value; });
    }
    // Answers with the length the list already has, because this walk only looks at the fields and
    // must not resize them.
    size_t BeginList(size_t currentSize, bool) override { return currentSize; }
    void BeginElement(size_t index) override { paths_.push_back(JsonText::Pointer(paths_.back(), index)); }
    void EndElement() override { paths_.pop_back(); }
    void EndList() override {}
    bool BeginRecord() override { return true; }
    void EndRecord() override {}
    // The path on the stack is that of the enclosing record, so the field's name is added here.
    // These entries are queued apart from those in assets_ and objects_ and need repointing of
    // their own.
    void RequiredField(const char* name, AssetSlot& slot) override {
        required_.At(JsonText::Pointer(paths_.back(), name), [&](PendingRequired& entry) { entry.asset = slot.Clone(); });
    }
    void RequiredField(const char* name, ObjectSlot& slot) override {
        required_.At(JsonText::Pointer(paths_.back(), name), [&](PendingRequired& entry) { entry.object = slot.Clone(); });
    }
    void CallRecord(PersistentCall& call) override {
        calls_.At(paths_.back(), [&](PendingCall& entry) { entry.call = &call; });
    }

private:
    OwnedEntries<PendingAsset> assets_;
    OwnedEntries<PendingObject> objects_;
    OwnedEntries<PendingTemplate> templates_;
    OwnedEntries<PendingCall> calls_;
    OwnedEntries<PendingRequired> required_;
    // Starts with the empty pointer, which stands for the owner itself, so back() is valid before
    // any field begins.
    std::vector<std::string> paths_{std::string()};
};

// Entries that hold a unique_ptr cannot be copied, hence the move iterators. The clear removes the
// moved-from shells, which would otherwise remain in the source list.
template <class Entry>
void MoveAll(std::vector<Entry>& from, std::vector<Entry>& to) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

}  // namespace

void PendingReferences::ReportUnsetRequired(ContentReport& report) {
    for (const PendingRequired& entry : required) {
        // The asset slot is looked at first, then the object slot; an entry with neither counts as
        // unset.
        const bool set = entry.asset ? entry.asset->Get() != nullptr : entry.object && entry.object->GetObject() != nullptr;
        if (set) continue;
        const std::string owner =
            entry.owner.empty() ? std::string() : " (" + JsonText::WithArticle(entry.owner) + " cannot work without it)";
        report.Add(entry.file, entry.path, "missing required reference \"" + entry.field + "\"" + owner);
    }
    // Emptied so that a second call does not report the same fields again.
    required.clear();
}

void PendingReferences::Relocate(const void* owner, const std::function<void(FieldVisitor&)>& fields) {
    // Null is the key shared by objects read once, so it names no single owner whose fields could
    // be walked.
    if (!owner) return;
    Relocator relocator(*this, owner);
    if (relocator.Empty()) return;
    // The walk has to come before DropUnmet, which treats whatever was not met as gone. If a list
    // shrank from 3 to 2 elements, "/seats/1/holder" is repointed and "/seats/2/holder" is
    // dropped.
    fields(relocator);
    relocator.DropUnmet();
}

void PendingReferences::Forget(const void* owner) {
    // Without this test a null owner would match every entry of the objects read once and drop
    // them all.
    if (!owner) return;
    auto owned = [owner](const auto& entry) { return entry.key.owner == owner; };
    std::erase_if(assets, owned);
    std::erase_if(objects, owned);
    std::erase_if(templates, owned);
    std::erase_if(calls, owned);
    std::erase_if(required, owned);
}

// Only entries are moved, not the objects they point at, so slots, field pointers and keys stay
// valid; later ends up with empty lists.
void PendingReferences::Append(PendingReferences&& later) {
    MoveAll(later.assets, assets);
    MoveAll(later.objects, objects);
    MoveAll(later.templates, templates);
    MoveAll(later.calls, calls);
    MoveAll(later.required, required);
}

}  // namespace engine
