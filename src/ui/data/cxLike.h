#pragma once
// LIKE matching: "%" any run of characters, "_" one character, no escape unless given.
// Characters are code points of the UTF-8 text; equal characters are equal code points.
//
// A "%" that is not the last pattern character is tried against the rest of the text only
// while at least one text character remains: "abc" does not match 'abc%%'. The matcher never
// backtracks exponentially: its time is at most text length times pattern length.

#include "platform/rtl/System.h"

bool LikeMatch(const char* AText, Integer ATextLength, const char* APattern, char AEscape,
               char AUnderscoreWildcard, char APercentWildcard, Integer APatternLength);
bool MatchesLikePattern(const String& AText, const String& APattern, char APercentWildcard = '%',
                        char AUnderscoreWildcard = '_');
// Replaces every run of the character by one occurrence.
void CollapseDoubledChar(String& AText, char AChar);
// After CollapseDoubledChar: 0 for a text of fewer than 2 characters (unchanged); otherwise
// removes a leading wildcard (code 2) and then a trailing one (code + 1): 1 begins with,
// 2 ends with, 3 contains, 0 neither.
Integer StripWildcardEnds(String& AText, char AWildcard);
