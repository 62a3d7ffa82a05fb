// Macro tables: macro headers (per model file, not per profile) and their steps.
#include "storage/KBDataBase.h"
#include "storage/TableOps.h"

using namespace storage::table;

namespace {

// Reads a t_macro_data row, with the fields in the column order that SELECT * returns, name last.
void FillMacro(const SQLiteStatement& row, MacroRecord& record)
{
    ReadColumns(row, record.macro_id, record.play_times, record.delay_type, record.delay_time,
                record.link_count, record.name);
}

void FillMacroStep(const SQLiteStatement& row, MacroStepRecord& record)
{
    ReadColumns(row, record.record_id, record.macro_id, record.type, record.record_index,
                record.desc, record.value, record.delay_time);
}

// macro_id is not bound, so the table supplies it. InsertNewMacro and InsertMacro share this
// statement.
constexpr const char* kInsertMacro =
    "INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, name) "
    "VALUES (?, ?, ?, ?, ?);";

constexpr const char* kInsertMacroStep =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
    "VALUES (?, ?, ?, ?, ?, ?);";

// The values follow kInsertMacroStep's placeholder order, with desc as UTF-8. The single insert
// and the batch insert share this.
auto MacroStepValues(const MacroStepRecord& record)
{
    return std::make_tuple(record.macro_id, record.type, record.record_index,
                           KBDataBase::WideToUtf8(record.desc), record.value, record.delay_time);
}

// The play values a macro made in the editor starts with.
constexpr int kNewPlayTimes = 1;
constexpr int kNewDelayType = 1;
// macro_type of a key that plays the macro in macro_value.
constexpr int kPlaysMacro = 3;

}  // namespace

int KBDataBase::InsertNewMacro(const std::wstring& name)
{
    std::lock_guard lock(lock_);
    // A new macro plays once, with delay type 1, zero delay time and zero link count; only the
    // name comes from the caller.
    return Insert(db_, kInsertMacro, kNewPlayTimes, kNewDelayType, 0, 0, WideToUtf8(name));
}

int KBDataBase::InsertMacro(MacroRecord record)
{
    std::lock_guard lock(lock_);
    // record.macro_id is not used; the table gives the new row its id.
    return Insert(db_, kInsertMacro, record.play_times, record.delay_type, record.delay_time,
                  record.link_count, WideToUtf8(record.name));
}

bool KBDataBase::UpdateMacro(MacroRecord& record)
{
    std::lock_guard lock(lock_);
    // name is not in the SET list, so a rename goes through RenameMacro.
    return Write(db_,
                 "UPDATE t_macro_data SET play_times = ?, delay_type = ?, delay_time = ?, "
                 "link_count = ? WHERE macro_id = ?",
                 record.play_times, record.delay_type, record.delay_time, record.link_count,
                 record.macro_id);
}

bool KBDataBase::RenameMacro(int macroId, const std::wstring& name)
{
    std::lock_guard lock(lock_);
    return Write(db_, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?", WideToUtf8(name),
                 macroId);
}

bool KBDataBase::DeleteMacro(int macroId)
{
    std::lock_guard lock(lock_);
    return InOneTransaction(db_, [this, macroId] {
        // The three deletes form one transaction. The && stops at the first failed delete and
        // returns false, so none of the deletes is kept. The last delete removes the key
        // assignments of every profile and layer whose macro_type is kPlaysMacro and whose
        // macro_value is this id.
        return Write(db_, "DELETE FROM t_macro_data WHERE macro_id = ?", macroId) &&
               Write(db_, "DELETE FROM t_macrorecord WHERE macro_id = ?", macroId) &&
               Write(db_, "DELETE FROM t_key_macro_data WHERE macro_type = ? and macro_value = ?",
                     kPlaysMacro, macroId);
    });
}

bool KBDataBase::GetMacro(int macroId, MacroRecord& record)
{
    std::lock_guard lock(lock_);
    return ReadOne(db_, record, FillMacro, "SELECT * FROM t_macro_data WHERE macro_id = ?",
                   macroId);
}

int KBDataBase::GetMacros(std::vector<MacroRecord*>& records)
{
    std::lock_guard lock(lock_);
    return ReadMany(db_, records, FillMacro, "SELECT * FROM t_macro_data");
}

int KBDataBase::InsertMacroStep(MacroStepRecord record)
{
    std::lock_guard lock(lock_);
    // std::apply spreads the tuple into Insert's arguments, so one step binds exactly as each step
    // in InsertMacroSteps does.
    return std::apply(
        [this](const auto&... values) { return Insert(db_, kInsertMacroStep, values...); },
        MacroStepValues(record));
}

bool KBDataBase::InsertMacroSteps(std::vector<MacroStepRecord> records)
{
    std::lock_guard lock(lock_);
    return WriteMany(db_, records, kInsertMacroStep, MacroStepValues);
}

int KBDataBase::GetMacroSteps(int macroId, std::vector<MacroStepRecord*>& records)
{
    std::lock_guard lock(lock_);
    // Ordering by record_index returns the steps in play order, whatever order they were inserted
    // in.
    return ReadMany(db_, records, FillMacroStep,
                    "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC",
                    macroId);
}

bool KBDataBase::DeleteMacroSteps(int macroId)
{
    std::lock_guard lock(lock_);
    return Write(db_, "DELETE FROM t_macrorecord WHERE macro_id = ?", macroId);
}

int KBDataBase::GetMacroStepTotal()
{
    std::lock_guard lock(lock_);
    // Counts the steps of all macros together.
    return FirstInt(db_, "select count(*) FROM t_macrorecord");
}

int KBDataBase::GetMacroStepCount(int macroId)
{
    std::lock_guard lock(lock_);
    return FirstInt(db_, "select count(*) FROM t_macrorecord WHERE macro_id = ?", macroId);
}
