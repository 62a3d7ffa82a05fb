// Key tables: key assignments per layer, switch performance, advanced keys and their bindings.
#include "storage/KBDataBase.h"
#include "storage/TableOps.h"

using namespace storage::table;

namespace {

// Reads one t_key_macro_data row into record. The fields are given in the table's column order,
// because every query that uses this selects *, so a column added to or moved in the table must be
// matched here.
void FillKeyMacro(const SQLiteStatement& row, KeyMacroRecord& record)
{
    ReadColumns(row, record.key_id, record.profile, record.fn_layer, record.key_code,
                record.macro_type, record.macro_value, record.macro_value2, record.macro_value3,
                record.macro_desc);
}

// Reads a t_key_perf_data row in the same way: perf_id first, then the profile and key code that
// UpdateKeyPerfs finds rows by, then the switch settings.
void FillKeyPerf(const SQLiteStatement& row, KeyPerfRecord& record)
{
    ReadColumns(row, record.perf_id, record.profile, record.key_code, record.switch_type,
                record.key_mode, record.key_actuation, record.rt_press, record.rt_release,
                record.deadzone_state, record.press_deadzone, record.release_deadzone);
}

// Reads a t_magnetic_key_data row in the same way. macro_id is the value that GetMagneticKey,
// UpdateMagneticKey and DeleteMagneticKey select by, and t_key_item_data rows point back to it.
void FillMagneticKey(const SQLiteStatement& row, MagneticKeyRecord& record)
{
    ReadColumns(row, record.macro_id, record.profile, record.name, record.key_value,
                record.fn_layer, record.macro_type, record.key1_value, record.key2_value,
                record.key1_name, record.key2_name, record.reserved);
}

// Reads a t_key_item_data row in the same way. macro_id links the item to its t_magnetic_key_data
// row, which is how GetKeyItems and DeleteKeyItems find items.
void FillKeyItem(const SQLiteStatement& row, KeyItemRecord& record)
{
    ReadColumns(row, record.keyitem_id, record.macro_id, record.trigger_state1,
                record.trigger_state2, record.trigger_state3, record.trigger_state4,
                record.key_value, record.key_name);
}

// UpdateKeyMacro and UpdateKeyMacros both use this statement. A row is found by profile, layer and
// key code, so key_id never changes, and a key that has no row is left unwritten.
constexpr const char* kUpdateKeyMacro =
    "UPDATE t_key_macro_data SET macro_type = ?, macro_value = ?, macro_value2 = ?, "
    "macro_value3 = ?, macro_desc = ? WHERE profile = ? AND fn_layer = ? AND key_code = ?;";

// The values follow the order of kUpdateKeyMacro's placeholders: the five SET values, then the
// three WHERE keys, with macro_desc as UTF-8. Reordering only this tuple or only the statement
// binds values to the wrong columns.
auto KeyMacroUpdateValues(const KeyMacroRecord& record)
{
    return std::make_tuple(record.macro_type, record.macro_value, record.macro_value2,
                           record.macro_value3, KBDataBase::WideToUtf8(record.macro_desc),
                           record.profile, record.fn_layer, record.key_code);
}

}  // namespace

int KBDataBase::GetKeyMacroCount(int profile)
{
    std::lock_guard lock(lock_);
    // Counts the profile's assignments over every Fn layer.
    return FirstInt(db_, "select count(*) FROM t_key_macro_data WHERE profile = ?", profile);
}

bool KBDataBase::InsertKeyMacros(std::vector<KeyMacroRecord> records)
{
    std::lock_guard lock(lock_);
    // key_id is not bound, so the table supplies it for each new row.
    return WriteMany(db_, records,
                     "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, macro_type, "
                     "macro_value, macro_value2, macro_value3, macro_desc) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?);",
                     [](const KeyMacroRecord& record) {
                         return std::make_tuple(record.profile, record.fn_layer, record.key_code,
                                                record.macro_type, record.macro_value,
                                                record.macro_value2, record.macro_value3,
                                                WideToUtf8(record.macro_desc));
                     });
}

bool KBDataBase::UpdateKeyMacro(KeyMacroRecord& record)
{
    std::lock_guard lock(lock_);
    SQLiteStatement statement;
    // Prepares kUpdateKeyMacro directly and binds the same tuple that UpdateKeyMacros uses, so the
    // single update and the batched update write the same columns.
    db_.Prepare(statement, kUpdateKeyMacro, -1);
    return WriteSucceeded(BindAndStep(statement, KeyMacroUpdateValues(record)));
}

bool KBDataBase::UpdateKeyMacros(std::vector<KeyMacroRecord> records)
{
    std::lock_guard lock(lock_);
    // KeyMacroUpdateValues serves as the mapping from record to values, so each record in the
    // batch binds exactly as in UpdateKeyMacro.
    return WriteMany(db_, records, kUpdateKeyMacro, KeyMacroUpdateValues);
}

bool KBDataBase::GetKeyMacro(int profile, int fnLayer, int keyCode, KeyMacroRecord& record)
{
    std::lock_guard lock(lock_);
    return ReadOne(
        db_, record, FillKeyMacro,
        "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
        profile, fnLayer, keyCode);
}

int KBDataBase::GetLayerKeyMacros(int profile, int fnLayer, std::vector<KeyMacroRecord*>& records)
{
    std::lock_guard lock(lock_);
    return ReadMany(db_, records, FillKeyMacro,
                    "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?", profile,
                    fnLayer);
}

int KBDataBase::GetProfileKeyMacros(int profile, std::vector<KeyMacroRecord*>& records)
{
    std::lock_guard lock(lock_);
    return ReadMany(db_, records, FillKeyMacro, "SELECT * FROM t_key_macro_data WHERE profile = ?",
                    profile);
}

int KBDataBase::GetAllKeyMacros(std::vector<KeyMacroRecord*>& records)
{
    std::lock_guard lock(lock_);
    // Returns rows for every profile and layer, with no filter.
    return ReadMany(db_, records, FillKeyMacro, "SELECT * FROM t_key_macro_data");
}

int KBDataBase::GetKeyPerfCount(int profile)
{
    std::lock_guard lock(lock_);
    return FirstInt(db_, "select count(*) FROM t_key_perf_data WHERE profile = ?", profile);
}

bool KBDataBase::InsertKeyPerfs(std::vector<KeyPerfRecord> records)
{
    std::lock_guard lock(lock_);
    return WriteMany(db_, records,
                     "INSERT INTO t_key_perf_data(profile, key_code, switch_type, key_mode, "
                     "key_actuation, rt_press, rt_release, deadzone_state, press_deadzone, "
                     "release_deadzone) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                     [](const KeyPerfRecord& record) {
                         // perf_id is not bound. The ten values follow the column list in order.
                         return std::make_tuple(
                             record.profile, record.key_code, record.switch_type, record.key_mode,
                             record.key_actuation, record.rt_press, record.rt_release,
                             record.deadzone_state, record.press_deadzone, record.release_deadzone);
                     });
}

bool KBDataBase::UpdateKeyPerfs(std::vector<KeyPerfRecord> records)
{
    std::lock_guard lock(lock_);
    // Rows are found by profile and key code. The tuple binds the eight SET columns first, then
    // those two keys.
    return WriteMany(db_, records,
                     "UPDATE t_key_perf_data SET switch_type = ?, key_mode = ?, key_actuation = ?, "
                     "rt_press = ?, rt_release = ?, deadzone_state = ?, press_deadzone = ?, "
                     "release_deadzone = ? WHERE profile = ? AND key_code = ?;",
                     [](const KeyPerfRecord& record) {
                         return std::make_tuple(record.switch_type, record.key_mode,
                                                record.key_actuation, record.rt_press,
                                                record.rt_release, record.deadzone_state,
                                                record.press_deadzone, record.release_deadzone,
                                                record.profile, record.key_code);
                     });
}

int KBDataBase::GetKeyPerfs(int profile, std::vector<KeyPerfRecord*>& records)
{
    std::lock_guard lock(lock_);
    return ReadMany(db_, records, FillKeyPerf, "SELECT * FROM t_key_perf_data WHERE profile = ?",
                    profile);
}

int KBDataBase::InsertMagneticKey(MagneticKeyRecord& record)
{
    std::lock_guard lock(lock_);
    // The name and both key names are stored as UTF-8 text. macro_id is not bound, so the table
    // supplies it.
    return Insert(db_,
                  "INSERT INTO t_magnetic_key_data(profile, name, key_value, fn_layer, "
                  "macro_type, key1_value, key2_value, key1_name, key2_name, reserved) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                  record.profile, WideToUtf8(record.name), record.key_value, record.fn_layer,
                  record.macro_type, record.key1_value, record.key2_value,
                  WideToUtf8(record.key1_name), WideToUtf8(record.key2_name), record.reserved);
}

int KBDataBase::GetMagneticKeys(int profile, std::vector<MagneticKeyRecord*>& records)
{
    std::lock_guard lock(lock_);
    return ReadMany(db_, records, FillMagneticKey,
                    "SELECT * FROM t_magnetic_key_data WHERE profile = ?", profile);
}

bool KBDataBase::GetMagneticKey(int macroId, MagneticKeyRecord& record)
{
    std::lock_guard lock(lock_);
    return ReadOne(db_, record, FillMagneticKey,
                   "SELECT * FROM t_magnetic_key_data WHERE macro_id = ?", macroId);
}

bool KBDataBase::UpdateMagneticKey(int macroId, MagneticKeyRecord& record)
{
    std::lock_guard lock(lock_);
    // Only the two key values, their names and reserved change. name, key_value, fn_layer and
    // macro_type keep what InsertMagneticKey wrote.
    return Write(db_,
                 "UPDATE t_magnetic_key_data SET key1_value = ?, key2_value = ?, key1_name = ?, "
                 "key2_name = ?, reserved = ? WHERE macro_id = ?;",
                 record.key1_value, record.key2_value, WideToUtf8(record.key1_name),
                 WideToUtf8(record.key2_name), record.reserved, macroId);
}

bool KBDataBase::DeleteMagneticKey(int macroId)
{
    std::lock_guard lock(lock_);
    // The result is taken before the items are deleted, so it reports only the delete of the
    // t_magnetic_key_data row.
    const bool deleted = Write(db_, "DELETE FROM t_magnetic_key_data WHERE macro_id = ?", macroId);
    // This call takes lock_ again while it is already held, which the recursive mutex allows. No
    // other thread's operation can come between the two deletes.
    DeleteKeyItems(macroId);
    return deleted;
}

int KBDataBase::InsertKeyItem(KeyItemRecord& record)
{
    std::lock_guard lock(lock_);
    return Insert(db_,
                  "INSERT INTO t_key_item_data(macro_id, trigger_state1, trigger_state2, "
                  "trigger_state3, trigger_state4, key_value, key_name) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?);",
                  record.macro_id, record.trigger_state1, record.trigger_state2,
                  record.trigger_state3, record.trigger_state4, record.key_value,
                  WideToUtf8(record.key_name));
}

bool KBDataBase::DeleteKeyItems(int macroId)
{
    std::lock_guard lock(lock_);
    // Removes every item bound to this advanced key, selected by macro_id alone.
    return Write(db_, "DELETE FROM t_key_item_data WHERE macro_id = ?", macroId);
}

int KBDataBase::GetKeyItems(int macroId, std::vector<KeyItemRecord*>& records)
{
    std::lock_guard lock(lock_);
    return ReadMany(db_, records, FillKeyItem, "SELECT * FROM t_key_item_data WHERE macro_id = ?",
                    macroId);
}
