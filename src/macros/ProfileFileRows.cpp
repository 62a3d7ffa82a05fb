#include "macros/ProfileFileRows.h"

#include <algorithm>
#include <map>
#include <set>

#include "device/KeyMacroType.h"
#include "device/MacroImage.h"
#include "macros/ProfileFileLimits.h"
#include "storage/DefaultConfig.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

constexpr int kUserProfileType = 1;

// Every stored macro with its steps, in the database's order.
std::vector<ProfileFileMacro> StoredMacros(KBDataBase& db)
{
    std::vector<MacroRecord*> stored;
    db.GetMacros(stored);
    std::vector<ProfileFileMacro> macros;
    for (MacroRecord& m : TakeRecords(stored)) {
        std::vector<MacroStepRecord*> steps;
        db.GetMacroSteps(m.macro_id, steps);
        macros.push_back({std::move(m), TakeRecords(steps)});
    }
    return macros;
}

// The macros the profile's keys play, in the database's order.
std::vector<ProfileFileMacro> UsedMacros(KBDataBase& db, const std::vector<KeyMacroRecord>& keys)
{
    std::set<int> used;
    for (const KeyMacroRecord& k : keys) {
        if (k.macro_type == KMT_MACRO) used.insert(k.macro_value);
    }
    std::vector<ProfileFileMacro> macros;
    if (used.empty()) return macros;
    for (ProfileFileMacro& m : StoredMacros(db)) {
        if (used.count(m.macro.macro_id) != 0) macros.push_back(std::move(m));
    }
    return macros;
}

bool SameName(const ProfileFileMacro& file, const ProfileFileMacro& stored)
{
    return FileText(stored.macro.name) == file.macro.name;
}

// Whether the stored macro is the file's, name, play values and steps alike: a copy an
// earlier import of the same file made.
bool SameMacro(const ProfileFileMacro& file, const ProfileFileMacro& stored)
{
    const MacroRecord& a = file.macro;
    const MacroRecord& b = stored.macro;
    if (!SameName(file, stored) || a.play_times != b.play_times || a.delay_type != b.delay_type ||
        a.delay_time != b.delay_time || file.steps.size() != stored.steps.size()) {
        return false;
    }
    return std::equal(file.steps.begin(), file.steps.end(), stored.steps.begin(),
                      [](const MacroStepRecord& x, const MacroStepRecord& y) {
                          return x.type == y.type && x.value == y.value &&
                                 x.delay_time == y.delay_time && x.desc == FileText(y.desc);
                      });
}

// The file's steps as the rows of macro `id`.
std::vector<MacroStepRecord> StepRows(const ProfileFileMacro& file, int id)
{
    std::vector<MacroStepRecord> rows = file.steps;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].macro_id = id;
        rows[i].record_index = static_cast<int32_t>(i);
    }
    return rows;
}

// The file's play values on the macro's header. The keyboard takes the play count from
// link_count, as the macro page stores it.
MacroRecord Header(const ProfileFileMacro& file, MacroRecord header)
{
    header.play_times = file.macro.play_times;
    header.link_count = file.macro.play_times;
    header.delay_type = file.macro.delay_type;
    header.delay_time = file.macro.delay_time;
    return header;
}

// The file's macros in this database, `ids` mapping the file's ids to the stored ones. A
// macro stored under the file's id and name takes the file's play values and steps (its name
// stays). A macro the file's keys play that is not stored so is taken from a stored copy of it
// when there is one, else stored anew, so that importing a file again adds no macro. False when
// a write failed or the keyboard's macro memory could not hold the macros and steps there
// would be.
bool StoreMacros(KBDataBase& db, const ProfileFileContent& content, std::map<int, int>& ids)
{
    std::set<int> used;
    for (const KeyMacroRecord& k : content.keys) {
        if (k.macro_type == KMT_MACRO && k.fn_layer < ProfileFileLimit::kLayers) {
            used.insert(k.macro_value);
        }
    }
    const std::vector<ProfileFileMacro> stored = StoredMacros(db);
    size_t macros = stored.size();
    size_t steps = 0;
    for (const ProfileFileMacro& m : stored) steps += m.steps.size();

    std::vector<std::pair<const ProfileFileMacro*, const ProfileFileMacro*>> updates;
    std::set<int> updated;
    for (const ProfileFileMacro& file : content.macros) {
        const auto same = std::find_if(stored.begin(), stored.end(), [&](const auto& m) {
            return m.macro.macro_id == file.macro.macro_id && SameName(file, m);
        });
        if (same == stored.end()) continue;
        updates.emplace_back(&file, &*same);
        updated.insert(same->macro.macro_id);
        ids[file.macro.macro_id] = same->macro.macro_id;
        steps = steps - same->steps.size() + file.steps.size();
    }
    std::vector<const ProfileFileMacro*> created;
    for (const ProfileFileMacro& file : content.macros) {
        if (used.count(file.macro.macro_id) == 0 || ids.count(file.macro.macro_id) != 0) continue;
        const auto copy = std::find_if(stored.begin(), stored.end(), [&](const auto& m) {
            return updated.count(m.macro.macro_id) == 0 && SameMacro(file, m);
        });
        if (copy != stored.end()) {
            ids[file.macro.macro_id] = copy->macro.macro_id;
            continue;
        }
        created.push_back(&file);
        ++macros;
        steps += file.steps.size();
    }
    if (macros > static_cast<size_t>(kMacroImageMacros) || steps > kMacroImageMaxSteps) {
        return false;
    }
    for (const auto& [file, target] : updates) {
        MacroRecord header = Header(*file, target->macro);
        if (!db.UpdateMacro(header) || !db.DeleteMacroSteps(header.macro_id) ||
            !db.InsertMacroSteps(StepRows(*file, header.macro_id))) {
            return false;
        }
    }
    for (const ProfileFileMacro* file : created) {
        const int id = db.InsertMacro(Header(*file, file->macro));
        if (id <= 0) return false;
        ids[file->macro.macro_id] = id;
        if (!db.InsertMacroSteps(StepRows(*file, id))) return false;
    }
    return true;
}

bool StoreAdvancedKeys(KBDataBase& db, const ProfileFileContent& content, int profile,
                       std::map<int, int>& ids)
{
    for (const ProfileFileAdvancedKey& entry : content.advancedKeys) {
        MagneticKeyRecord key = entry.key;
        key.profile = profile;
        key.name.clear();
        const int id = db.InsertMagneticKey(key);
        if (id <= 0) return false;
        ids[entry.key.macro_id] = id;
        for (const KeyItemRecord& binding : entry.items) {
            KeyItemRecord item;
            item.macro_id = id;
            item.trigger_state1 = binding.trigger_state1;
            item.key_value = binding.key_value;
            item.key_name = binding.key_name;
            if (db.InsertKeyItem(item) <= 0) return false;
        }
    }
    return true;
}

// The profile's default key rows with the file's rows of its own layers in place of those of
// the same layer and key, their bindings following the new ids.
std::vector<KeyMacroRecord> KeyRows(const ProfileFileContent& content,
                                    std::vector<KeyMacroRecord> rows,
                                    const std::map<int, int>& macroIds,
                                    const std::map<int, int>& advancedIds)
{
    std::map<std::pair<int, int>, KeyMacroRecord*> byKey;
    for (KeyMacroRecord& row : rows) byKey[{row.fn_layer, row.key_code}] = &row;
    for (const KeyMacroRecord& file : content.keys) {
        const auto target = byKey.find({file.fn_layer, file.key_code});
        if (target == byKey.end()) continue;
        int value = file.macro_value;
        if (file.macro_type == KMT_MACRO || IsAdvancedType(file.macro_type)) {
            const std::map<int, int>& ids = file.macro_type == KMT_MACRO ? macroIds : advancedIds;
            const auto found = ids.find(file.macro_value);
            if (found == ids.end()) continue;
            value = found->second;
        }
        KeyMacroRecord& row = *target->second;
        row.macro_type = file.macro_type;
        row.macro_value = value;
        row.macro_value2 = file.macro_value2;
        row.macro_value3 = file.macro_value3;
        row.macro_desc = file.macro_desc;
    }
    return rows;
}

std::vector<KeyPerfRecord> PerfRows(const ProfileFileContent& content,
                                    std::vector<KeyPerfRecord> rows)
{
    std::map<int, KeyPerfRecord*> byKey;
    for (KeyPerfRecord& row : rows) byKey[row.key_code] = &row;
    for (KeyPerfRecord file : content.perfs) {
        const auto target = byKey.find(file.key_code);
        if (target == byKey.end()) continue;
        file.perf_id = target->second->perf_id;
        file.profile = target->second->profile;
        *target->second = file;
    }
    return rows;
}

// A macro key carries the play count of the macro it plays, as the keyboard's entry and a
// read of it give it.
void CarryPlayCounts(KBDataBase& db, std::vector<KeyMacroRecord>& rows)
{
    for (KeyMacroRecord& row : rows) {
        MacroRecord macro;
        if (row.macro_type == KMT_MACRO && db.GetMacro(row.macro_value, macro)) {
            row.macro_value2 = macro.link_count;
        }
    }
}

bool StoreLights(KBDataBase& db, const ProfileFileContent& content, int profile)
{
    int active = -1;
    for (const LightRecord& l : content.lights) {
        LightRecord stored;
        if (!db.GetLight(profile, l.mode, stored)) continue;
        stored.brightness = l.brightness;
        stored.speed = l.speed;
        stored.direction = l.direction;
        stored.colorful = l.colorful;
        stored.colorindex = l.colorindex;
        stored.color_value = l.color_value;
        stored.status = l.status;
        if (!db.UpdateLight(l.mode, stored)) return false;
        if (l.status == 1) active = l.mode;
    }
    if (active >= 0) return db.SetActiveLightMode(profile, active);
    // The lighting needs exactly one active row. A file that names no active mode comes from a
    // profile whose lighting was off (the off row is not written): when the file's rows leave
    // no single active row, the off mode becomes it.
    std::vector<LightRecord*> stored;
    db.GetLights(profile, stored);
    const std::vector<LightRecord> lights = TakeRecords(stored);
    const auto activeRows = std::count_if(lights.begin(), lights.end(),
                                          [](const LightRecord& l) { return l.status == 1; });
    return activeRows == 1 || db.SetActiveLightMode(profile, ProfileFileLimit::kLightModeOff);
}

bool StoreRows(KBDataBase& db, const ProfileFileContent& content, int profile,
               const ProfileDefaultRows& defaults)
{
    std::map<int, int> advancedIds;
    std::map<int, int> macroIds;
    if (!StoreAdvancedKeys(db, content, profile, advancedIds) ||
        !StoreMacros(db, content, macroIds)) {
        return false;
    }
    // Written once, as a new profile's rows are, with the file's rows already in place.
    std::vector<KeyMacroRecord> keyRows =
        KeyRows(content, defaults.keyRows(profile), macroIds, advancedIds);
    CarryPlayCounts(db, keyRows);
    if (!db.InsertKeyMacros(std::move(keyRows)) ||
        !db.InsertKeyPerfs(PerfRows(content, defaults.perfRows(profile))) ||
        !defaults.storeOtherRows(profile) || !StoreLights(db, content, profile)) {
        return false;
    }
    std::vector<UserLightRgbRecord> colors = content.colors;
    for (UserLightRgbRecord& c : colors) {
        c.profile = profile;
        c.userlight_id = profile;
    }
    if (db.InsertUserLightRgbs(colors) != static_cast<int>(colors.size())) return false;
    if (content.music) {
        MusicLayerRecord music = *content.music;
        if (!db.UpdateMusicLayer(profile, music)) return false;
    }
    for (const auto& [key, value] : content.config) {
        if (!db.SetConfig(profile, key, value)) return false;
    }
    return db.SetActiveProfile(profile);
}

}  // namespace

ProfileFileContent CollectProfileRows(KBDataBase& db, int profile, const std::wstring& name)
{
    ProfileFileContent content;
    content.name = name;
    std::vector<MagneticKeyRecord*> advanced;
    db.GetMagneticKeys(profile, advanced);
    for (MagneticKeyRecord& key : TakeRecords(advanced)) {
        std::vector<KeyItemRecord*> items;
        db.GetKeyItems(key.macro_id, items);
        content.advancedKeys.push_back({std::move(key), TakeRecords(items)});
    }
    std::vector<KeyMacroRecord*> keys;
    db.GetProfileKeyMacros(profile, keys);
    content.keys = TakeRecords(keys);
    content.macros = UsedMacros(db, content.keys);
    std::vector<KeyPerfRecord*> perfs;
    db.GetKeyPerfs(profile, perfs);
    content.perfs = TakeRecords(perfs);
    std::vector<LightRecord*> lights;
    db.GetLights(profile, lights);
    content.lights = TakeRecords(lights);
    std::vector<UserLightRgbRecord*> colors;
    db.GetUserLightRgbs(profile, colors);
    content.colors = TakeRecords(colors);
    MusicLayerRecord music;
    if (db.GetMusicLayer(profile, music)) content.music = music;
    for (const storage::DefaultConfigEntry& entry : storage::DefaultConfigRows()) {
        const std::wstring key = KBDataBase::Utf8ToWide(entry.key);
        std::wstring value;
        if (IsProfileConfigKey(key) && db.GetConfig(profile, key, value)) {
            content.config.emplace_back(key, value);
        }
    }
    return content;
}

int StoreProfileFile(KBDataBase& db, const ProfileFileContent& content,
                     const ProfileDefaultRows& defaults)
{
    int id = 0;
    const bool kept = db.WriteTogether([&] {
        ProfileRecord record;
        record.type = kUserProfileType;
        record.name = content.name;
        id = db.InsertProfile(record);
        if (id <= 0) return false;
        return StoreRows(db, content, id, defaults);
    });
    return kept ? id : 0;
}
