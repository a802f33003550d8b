#pragma once
// The per-terminal settings of the registry key "CR": one table of every value the program reads, with
// its section, type, its one default and its meaning. Every accessor of the main form and the settings
// editor read the default from here, so that a value shows and behaves the same wherever it is read.
//
// Storage form: every value is a string; a Boolean is "1" or "0" and reads true for any integer but 0;
// an integer is decimal text; a value that is missing or does not convert reads as its default.
// Section and value names compare without case ("CReg" and "Creg" are one section).

#include <QtCore/QString>
#include <span>
#include <utility>

namespace platform {
class Registry;
}

enum class TRegType { Boolean, Integer, Text };

struct TRegSetting {
  const char* Section;
  const char* Value;
  TRegType Type;
  // The default as stored: "1"/"0" for Booleans, decimal text for integers, the text itself.
  const char* Default;
  const char* Meaning;
};

// Every listed value, grouped by section.
std::span<const TRegSetting> RegistrySettings();
// The entry of a value, names compared without case; nullptr when the table does not list it.
const TRegSetting* FindRegSetting(const QString& section, const QString& value);
// True when the global settings file may write the value: a listed value that a head office may set for
// every till. Names compare without case.
bool HeadOfficeMaySet(const QString& section, const QString& value);
// The (section, value) pairs a head office may set.
std::span<const std::pair<const char*, const char*>> HeadOfficeSettings();
// The entry of a value the program reads by name; std::logic_error when the table does not list it
// (a value read with no default of its own is a programming error, not a user error).
const TRegSetting& RegSetting(const QString& section, const QString& value);

// Defaults of listed values in their type.
bool RegDefaultBool(const QString& section, const QString& value);
int RegDefaultInteger(const QString& section, const QString& value);
QString RegDefaultText(const QString& section, const QString& value);

// One read of a listed value with its table default.
bool RegReadBool(const platform::Registry& registry, const QString& section, const QString& value);
int RegReadInteger(const platform::Registry& registry, const QString& section, const QString& value);
QString RegReadText(const platform::Registry& registry, const QString& section, const QString& value);
