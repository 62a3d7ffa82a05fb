// Configuration keys, profiles and the music layer.
#include "storage/DefaultConfig.h"
#include "storage/KBDataBase.h"
#include "storage/TableOps.h"

using namespace storage::table;

namespace {

// Reads columns 0 to 3 in order, so it relies on SELECT * giving t_profile_data's columns as
// profile, type, name, status.
void FillProfile(const SQLiteStatement& row, ProfileRecord& record)
{
    ReadColumns(row, record.profile, record.type, record.name, record.status);
}

void FillMusicLayer(const SQLiteStatement& row, MusicLayerRecord& record)
{
    // Reads columns 0 to 7 in table order. Any column after the eighth, such as the sel column
    // InsertMusicLayer fills, is left unread.
    ReadColumns(row, record.layer_id, record.profile, record.name, record.deviceindex,
                record.foremode, record.fore_amplitude, record.backmode, record.backb_right);
}

// Reads column 0 of the first row as text into out (emptied first).
template <class... Args>
bool ReadText(SQLiteDB& db, std::wstring& out, const char* sql, const Args&... args)
{
    // Cleared first because ReadOne leaves out untouched when no row comes back. A missing row
    // therefore yields false with an empty string.
    out.clear();
    return ReadOne(
        db, out,
        [](const SQLiteStatement& row, std::wstring& text) {
            text = KBDataBase::Utf8ToWide(row.GetText(0));
        },
        sql, args...);
}

// The type value that GetProfiles, SetActiveProfile and GetActiveProfile filter on.
constexpr int kUserProfile = 1;

}  // namespace

bool KBDataBase::SetConfig(int profile, const std::wstring& key, const std::wstring& value)
{
    std::lock_guard lock(lock_);
    // Only updates: a key with no row is not created, yet the step still ends done and counts as
    // success. Rows come from InsertDefaultConfig.
    return Write(db_, "UPDATE t_config_data SET value = ? WHERE profile = ? and key = ?",
                 WideToUtf8(value), profile, WideToUtf8(key));
}

bool KBDataBase::GetConfig(int profile, const std::wstring& key, std::wstring& value)
{
    std::lock_guard lock(lock_);
    // False and an empty value when the profile has no such key.
    return ReadText(db_, value, "SELECT value FROM t_config_data WHERE profile = ? and key = ?",
                    profile, WideToUtf8(key));
}

bool KBDataBase::InsertDefaultConfig(int profile)
{
    std::lock_guard lock(lock_);
    // Every default row goes in one transaction, so the first failed insert undoes all rows
    // already written for this profile.
    return InOneTransaction(db_, [this, profile] {
        for (const storage::DefaultConfigEntry& entry : storage::DefaultConfigRows()) {
            // The temporary strings live until Write returns, which covers the no-copy text
            // binding's last step.
            if (!Write(db_, "INSERT INTO t_config_data(profile, key, value) VALUES (?, ?, ?);",
                       profile, std::string(entry.key), std::string(entry.value))) {
                return false;
            }
        }
        return true;
    });
}

int KBDataBase::InsertProfile(ProfileRecord& record)
{
    std::lock_guard lock(lock_);
    // Status is always stored as 0 and record.status is ignored. The new profile id is only
    // returned, never written into record, and is 0 on failure.
    return Insert(db_, "INSERT INTO t_profile_data(type, name, status) VALUES (?, ?, ?);",
                  record.type, WideToUtf8(record.name), 0);
}

bool KBDataBase::DeleteProfile(int profile)
{
    std::lock_guard lock(lock_);
    // Succeeds even when no row matches.
    return Write(db_, "DELETE FROM t_profile_data WHERE profile = ?", profile);
}

bool KBDataBase::RenameProfile(int profile, const std::wstring& name)
{
    std::lock_guard lock(lock_);
    return Write(db_, "UPDATE t_profile_data SET name = ? WHERE profile = ?", WideToUtf8(name),
                 profile);
}

bool KBDataBase::GetProfileName(int profile, std::wstring& name)
{
    std::lock_guard lock(lock_);
    return ReadText(db_, name, "SELECT name FROM t_profile_data WHERE profile = ?", profile);
}

int KBDataBase::GetProfiles(std::vector<ProfileRecord*>& records)
{
    std::lock_guard lock(lock_);
    // Deletes whatever records held before refilling it. The caller owns the new records, and the
    // result is their count.
    return ReadMany(db_, records, FillProfile, "SELECT * FROM t_profile_data WHERE type = ?",
                    kUserProfile);
}

bool KBDataBase::SetActiveProfile(int profile)
{
    std::lock_guard lock(lock_);
    // Clears the status of every user profile, then sets this one, in one transaction so two can
    // never stay active. An id that matches no row still succeeds and leaves none active.
    return InOneTransaction(db_, [this, profile] {
        return Write(db_, "UPDATE t_profile_data SET status = ? WHERE type = ?", 0, kUserProfile) &&
               Write(db_, "UPDATE t_profile_data SET status = ? WHERE profile = ?", 1, profile);
    });
}

int KBDataBase::GetActiveProfile()
{
    std::lock_guard lock(lock_);
    // 0 when no user profile has status 1; if several do, the first row wins.
    return FirstInt(db_, "SELECT profile FROM t_profile_data WHERE type = ? AND status = ?",
                    kUserProfile, 1);
}

int KBDataBase::GetMusicLayerCount(int profile)
{
    std::lock_guard lock(lock_);
    // 0 both for no layers and for a failed query.
    return FirstInt(db_, "select count(*) FROM t_musiclayer_data WHERE profile = ?", profile);
}

int KBDataBase::InsertMusicLayer(int profile, const std::wstring& name, int foremode)
{
    std::lock_guard lock(lock_);
    // Stores deviceindex 0, fore_amplitude 4, backmode 0, backb_right 20 and sel 0. Returns the
    // new row id, or 0.
    return Insert(db_,
                  "INSERT INTO t_musiclayer_data(profile, name, deviceindex, foremode, "
                  "fore_amplitude, backmode, backb_right, sel) VALUES (?, ?, ?, ?, ?, ?, ?, ?);",
                  profile, WideToUtf8(name), 0, foremode, 4, 0, 20, 0);
}

bool KBDataBase::GetMusicLayer(int profile, MusicLayerRecord& record)
{
    std::lock_guard lock(lock_);
    // Takes the first layer row of the profile; record stays as it was when there is none.
    return ReadOne(db_, record, FillMusicLayer, "SELECT * FROM t_musiclayer_data WHERE profile = ?",
                   profile);
}

bool KBDataBase::UpdateMusicLayer(int profile, MusicLayerRecord& record)
{
    std::lock_guard lock(lock_);
    // Matches on profile alone, so every layer row of the profile gets these values.
    // record.layer_id and name are not used.
    return Write(db_,
                 "UPDATE t_musiclayer_data SET deviceindex= ?, foremode= ?, fore_amplitude = ?, "
                 "backmode= ?, backb_right= ? WHERE profile = ?",
                 record.deviceindex, record.foremode, record.fore_amplitude, record.backmode,
                 record.backb_right, profile);
}
