/*
 * Looks up one client by id and turns the row into printable lines, added to a list the caller
 * owns. Blank fields drop out of the name and address parts, and two flags decide whether the
 * postal and phone parts follow.
 */
#include "pos/accounting/ClientDetails.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

bool get_client_Details(const QSqlDatabase& db, bool Show_Tell, bool Show_post, int CID, QStringList& Client_Mem) {
  QSqlQuery q = ExecSql(db,
                        "select ACCNUMBER, COMPANY, FIRSTNAME, LASTNAME, PHYSICALADDRESS, BUILDING, CITYPH, "
                        "POSTALCODEPH, POSTALADDRESS, CITYPA, POSTALCODEPA, TEL, CELL, EMPLOYERTEL from CLIENTDETAILS "
                        "where CLIENTID = ?",
                        {CID});
  if (!q.next()) return false;
  const auto text = [&q](int i) { return q.value(i).toString().trimmed(); };
  if (!text(0).isEmpty()) Client_Mem << "Acc Num : " + text(0);
  if (!text(1).isEmpty()) Client_Mem << "Company : " + text(1);
  const QString contact = (text(2) + ' ' + text(3)).trimmed();
  if (!contact.isEmpty()) Client_Mem << "Contact : " + contact;
  const auto block = [&](const QString& title, std::initializer_list<int> fields) {
    // The title is written even if none of its fields holds text.
    Client_Mem << title;
    for (int i : fields)
      if (!text(i).isEmpty()) Client_Mem << "   " + text(i);
  };
  block(QStringLiteral("Address :"), {4, 5, 6, 7});
  if (Show_post) block(QStringLiteral("Postal Address :"), {8, 9, 10});
  // Unlike the parts above, the phone lines appear even when their value is empty.
  if (Show_Tell) Client_Mem << "Tel : " + text(11) << "Cell : " + text(12) << "Work Tel : " + text(13);
  return true;
}
