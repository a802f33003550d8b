#pragma once
// The clients of the client benchmarks: n clients with names, a company for every third, cell, phone and
// e-mail, each with an active account.
namespace benchclients {

inline const char* const kFillClients = R"SQL(execute block (n integer = ?) as
declare i integer = 1;
begin
  while (i <= n) do begin
    insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY, CELL, TEL, EMAIL, PRICECAT, CDISC)
    values (:i, 'First' || :i, 'Last' || :i, iif(mod(:i, 3) = 0, 'Company ' || :i, null), '08' || lpad(:i, 8, '0'),
            '021', 'c' || :i || '@x.test', 1, 0);
    insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, CREDITLIMIT) values (:i, :i, 'Active', 1000);
    i = i + 1;
  end
end)SQL";

}  // namespace benchclients
