// Lighting tables: the lighting modes of a profile and the per-key colours of user layouts.
#include "storage/KBDataBase.h"
#include "storage/TableOps.h"

using namespace storage::table;

namespace {

// Reads a t_light_data row, with the fields in the column order that the SELECT * queries return.
// status is the flag that SetActiveLightMode sets to 1 on one mode of a profile.
void FillLight(const SQLiteStatement& row, LightRecord& record)
{
    ReadColumns(row, record.light_id, record.profile, record.name, record.mode, record.brightness,
                record.speed, record.direction, record.colorful, record.colorindex,
                record.color_value, record.config_func, record.reserved, record.status);
}

// Reads a t_userlightrgb_data row in the same way: one key's colour in one user layout.
void FillUserLightRgb(const SQLiteStatement& row, UserLightRgbRecord& record)
{
    ReadColumns(row, record.userlightrgb_id, record.profile, record.userlight_id, record.key_code,
                record.key_rgb);
}

}  // namespace

int KBDataBase::GetLightCount(int profile)
{
    std::lock_guard lock(lock_);
    return FirstInt(db_, "select count(*) FROM t_light_data WHERE profile = ?", profile);
}

int KBDataBase::InsertLight(LightRecord& record)
{
    std::lock_guard lock(lock_);
    // light_id is not bound, so the table supplies it. status is taken from the record as given.
    return Insert(db_,
                  "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, "
                  "colorful, colorindex, color_value, config_func, reserved, status) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                  record.profile, WideToUtf8(record.name), record.mode, record.brightness,
                  record.speed, record.direction, record.colorful, record.colorindex,
                  record.color_value, record.config_func, record.reserved, record.status);
}

int KBDataBase::InsertLights(std::vector<LightRecord> records)
{
    std::lock_guard lock(lock_);
    const bool written =
        WriteMany(db_, records,
                  "INSERT INTO t_light_data(profile, name, mode, brightness, speed, "
                  "direction, colorful, colorindex, color_value, config_func, reserved, "
                  "status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                  [](const LightRecord& record) {
                      return std::make_tuple(record.profile, WideToUtf8(record.name), record.mode,
                                             record.brightness, record.speed, record.direction,
                                             record.colorful, record.colorindex, record.color_value,
                                             record.config_func, record.reserved, record.status);
                  });
    // On success the result is the batch size, so eight modes written give 8. A failure gives 0,
    // and so does an empty vector.
    return written ? static_cast<int>(records.size()) : 0;
}

bool KBDataBase::UpdateLight(int mode, LightRecord& record)
{
    std::lock_guard lock(lock_);
    // The row is chosen by record.profile and the mode parameter, not by record.mode. Name and
    // mode are never changed here.
    return Write(db_,
                 "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, "
                 "colorful = ?, colorindex = ?, color_value = ?, config_func = ?, reserved = ?, "
                 "status = ? WHERE profile = ? AND mode = ?",
                 record.brightness, record.speed, record.direction, record.colorful,
                 record.colorindex, record.color_value, record.config_func, record.reserved,
                 record.status, record.profile, mode);
}

bool KBDataBase::SetActiveLightMode(int profile, int mode)
{
    std::lock_guard lock(lock_);
    // Together: a profile is never left without its active mode, nor with two.
    return InOneTransaction(db_, [this, profile, mode] {
        // Example: for profile 2 and mode 5, status is first set to 0 on all of profile 2's modes,
        // then to 1 on mode 5. The && skips the second write when the first fails, and the lambda
        // then returns false.
        return Write(db_, "UPDATE t_light_data SET status = ? WHERE profile = ?", 0, profile) &&
               Write(db_, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?", 1,
                     profile, mode);
    });
}

int KBDataBase::GetActiveLightMode(int profile)
{
    std::lock_guard lock(lock_);
    // Reads the mode of the row whose status is 1, the one that SetActiveLightMode marks for the
    // profile.
    return FirstInt(db_, "SELECT mode FROM t_light_data WHERE profile = ? and status = ?", profile,
                    1);
}

bool KBDataBase::GetLight(int profile, int mode, LightRecord& record)
{
    std::lock_guard lock(lock_);
    return ReadOne(db_, record, FillLight,
                   "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?", profile, mode);
}

int KBDataBase::GetLights(int profile, std::vector<LightRecord*>& records)
{
    std::lock_guard lock(lock_);
    return ReadMany(db_, records, FillLight, "SELECT * FROM t_light_data WHERE profile = ?",
                    profile);
}

int KBDataBase::InsertUserLightRgbs(std::vector<UserLightRgbRecord> records)
{
    std::lock_guard lock(lock_);
    const bool written =
        WriteMany(db_, records,
                  "INSERT INTO t_userlightrgb_data(profile, userlight_id, key_code, key_rgb) "
                  "VALUES (?, ?, ?, ?);",
                  [](const UserLightRgbRecord& record) {
                      return std::make_tuple(record.profile, record.userlight_id, record.key_code,
                                             record.key_rgb);
                  });
    // The result counts the same way as InsertLights: the batch size on success, otherwise 0.
    return written ? static_cast<int>(records.size()) : 0;
}

bool KBDataBase::DeleteUserLightRgbs(int userlightId)
{
    std::lock_guard lock(lock_);
    // Rows are selected by layout id only, so the colours go from every profile that uses this id.
    return Write(db_, "DELETE FROM t_userlightrgb_data WHERE userlight_id = ?", userlightId);
}

int KBDataBase::GetUserLightRgbs(int userlightId, std::vector<UserLightRgbRecord*>& records)
{
    std::lock_guard lock(lock_);
    return ReadMany(db_, records, FillUserLightRgb,
                    "SELECT * FROM t_userlightrgb_data WHERE userlight_id = ?", userlightId);
}
