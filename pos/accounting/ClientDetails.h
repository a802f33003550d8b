#pragma once
// The client block that notes and job cards print: account number, company, contact, address and phones.

#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

// Appends client CID's lines to Client_Mem: "Acc Num : ", "Company : " and "Contact : " (each only when
// present), "Address :" with the physical address lines indented by three blanks, with Show_post
// "Postal Address :" and the postal lines, with Show_Tell "Tel : ", "Cell : " and "Work Tel : ". False, and
// nothing appended, when there is no such client.
bool get_client_Details(const QSqlDatabase& db, bool Show_Tell, bool Show_post, int CID, QStringList& Client_Mem);
