#pragma once
// String helpers of the makers' library: separated lists, blank trimming, numeric tests,
// text-to-number conversion with a chosen decimal separator, replacing, joining, and whole
// files. Positions and field numbers are 1-based; comparisons are exact unless stated.
// "Blank" is the space character only: tabs and line breaks are never trimmed.

#include <string>
#include <string_view>

// The text cut to the length of the old fixed C-string buffers (4095 and 1023 characters).
// The results are ordinary strings; nothing in the system hands a cut text to the operating
// system any more (file names and command lines are passed whole).
std::string qorPChar(const std::string& S);
std::string qorPCharShort(const std::string& S);

std::string qorGetField(const std::string& S, char Sep, int N);
// Sequential field walk: Pos and LastN start at -1 and carry the walk's position.
std::string qorGetFieldFrom(const std::string& S, char Sep, int N, int& Pos, int& LastN);
int qorFieldCount(const std::string& S, char Sep);
// Mode 0: field equals Value; 1: field starts with Value; 2: Value starts with the field.
int qorFieldIndex(const std::string& Value, const std::string& List, char Sep, int Mode);
bool qorInFieldList(const std::string& Value, const std::string& List, char Sep, int Mode);
bool qorStartsWith(const std::string& S, const std::string& Prefix);
// Whether S upper-cased (AnsiUpperCase) is Upper: ASCII texts are compared as they stand,
// without the copy, the others upper-cased first. For names matched in any letter case many
// times over.
bool qorUpperEquals(const std::string& S, const std::string& Upper);

std::string qorFileToStr(const std::string& FileName);
void qorStrToFile(const std::string& FileName, const std::string& S);

std::string qorReplace(const std::string& S, const std::string& Old, const std::string& New,
                       bool FirstOnly);
std::string qorFloatToFixed(int Width, int Decimals, double X);
std::string qorIntToStr(long long N);
// DecSep: the decimal separator of S, or 0 for the user's current one.
double qorStrToFloat(const std::string& S, char DecSep);
// A number as a standard floating-point reader writes it, "." as the decimal separator
// whatever the locale: an optional sign ("+" too), digits with or without a fractional part
// (".5" and "5." included) and an optional exponent ("-1.2345678901e-05", "1E3"). Nothing may
// come before or after it, blanks included. False for anything else and for a value that is
// not a finite double ("NaN", "inf", "1e400"); Value is then left as it was.
bool qorTryReadFloat(std::string_view S, double& Value);

std::string qorTrimLeft(const std::string& S);
std::string qorTrimRight(const std::string& S);
std::string qorTrim(const std::string& S);
bool qorIsNumeric(const std::string& S);
std::string qorJoin(const std::string& A, const std::string& Sep, const std::string& B,
                    bool EmptyWhenNoB);
