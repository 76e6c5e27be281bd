// The sample input files the end-to-end tests join: a small base and master
// file with a header line, a duplicate master key, a master record without
// the price, a base record without a match and a quoted field; their inner
// and left join; and a generator of larger base files.
#pragma once

#include <cstdio>
#include <string>

namespace tabweld::testing {

inline const std::string kBase =
    "code,name,qty\r\nA01,Pen,3\r\nB02,\"Ink, blue\",5\r\nC09,Cap\r\nA01,Pad,1\r\n";
inline const std::string kMaster = "id,code,price,maker\r\n1,A01,120,K1\r\n2,B02\r\n3,A01,150,K3\r\n";
inline const std::string kKeys = "(1)(2)";
inline const std::string kItems = "[B1,B2,M3,B3]";

// The joins of kBase and kMaster with kKeys and kItems: 5 base records and
// 4 master records give 4 output records in the inner join, 5 in the left
// join. The first master record of a key is the one joined.
inline const std::string kInnerJoinOutput =
    "code,name,price,qty\r\nA01,Pen,120,3\r\nB02,\"Ink, blue\",,5\r\nA01,Pad,120,1\r\n";
inline const std::string kLeftJoinOutput =
    "code,name,price,qty\r\nA01,Pen,120,3\r\nB02,\"Ink, blue\",,5\r\nC09,Cap,,\r\nA01,Pad,120,1\r\n";

// A base file of `records` records keyed A01, B02 and C09 in turn, each about
// 60 bytes long.
inline std::string manyBaseRecords(size_t records) {
    static const char* const keys[] = {"A01", "B02", "C09"};
    std::string text;
    text.reserve(records * 64);
    char line[96];
    for (size_t i = 0; i < records; ++i) {
        std::snprintf(line, sizeof line, "%s,item number %010zu with some text,%zu\r\n", keys[i % 3], i,
                      i % 97);
        text += line;
    }
    return text;
}

}  // namespace tabweld::testing
