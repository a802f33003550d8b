#pragma once
// The settings of the outside services the store can switch on, as the main form holds them after the
// start-up has read the integration register (one INTEGRATION row per service). The screens, the tender
// and the service workers read these; none of them reads the table again.

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include "pos/payments/Innervation.h"
#include "pos/payments/LoyaltyAuth.h"

// Hotel room charge.
struct RQ2BAuth {
  QString UserName;
  QString Password;
  QString GrantType;
  QString Token;
  QString Venue;
  // The service's address, scheme and host ("https://q2b.example"): INT_SETTING4_VALUE of the row.
  QString BaseUrl;
};

// Nigerian e-receipts: the business's keys, and the account the access token is asked for with.
struct R_FIRS_Auth {
  QString Token;
  QString Secrete;
  QString TIN;
  QString B_Place;
  QString BDevice;
  bool DevMode = false;
};

struct R_FIRS_Token_Auth {
  QString UserName;
  QString Password;
  QString GrantType;
  QString client_id;
  QString client_secret;
};

// The Zambian smart-invoice link.
struct R_ZambiaZRA_Auth {
  QString HostAdd;
  QString TPIN;
  QString Branch;
  QString Device;
  QString SDC_ID;
  QDateTime lastReqDt;
};

// The cash recycler's connection: host, port and this till's number at the recycler.
struct RCashGuard {
  QString Host_IP;
  QString Host_PORT;
  QString CR;
};

// Prepaid airtime and bill vending.
struct RAPITokens {
  QString AuthToken;
  QString AccessURL;
};

// The online marketplace account (also the online-order service's).
struct RCaselotAuth {
  QString AuthKey;
  QString AuthUser;
};

struct ROnlinePayAuth {
  QString AuthKey;
  QString OnlineType;  // "addpay" or empty
  QString Terminal;
  QString LastGUID;
};

struct RElectroniclineAuth {
  QString AuthKey;
};

// The loyalty services.

struct RVetroLoyaltyAuth {
  QString User;
  QString Password;
  QString Token;
  QString Store;
};

struct RInfinityLoyaltyAuth {
  QString User;
  QString Password;
  QString Merch;
  QString Store;
};

// The forecourt controller's address; PORT is a number as text, which callers turn into a number.
struct RFuel_Ulvvar {
  QString IP;
  QString PORT;
};

// Everything the register fills: the local application server's address, one flag per service and the
// services' records. The main form holds one.
struct RIntegrationState {
  QString fIP;
  int fPort = 0;

  bool fCaseLotActive = false, fQ2BActive = false, FIRS_Active = false, ZAR_Active = false;
  bool fInnerGActie = false, fOnlineOrderActive = false, fLoyaltyActive = false;
  bool fOnlinePayActive = false, fElectroniclineActive = false, fVetroLoyaltyActive = false;
  bool fInfinityActive = false, fCashGuard = false, fGloCell = false, fFuel_Ulvvar_Active = false;
  // The card terminal is used on this till: the register row and the till's own setting are both on.
  bool fInnerTActie = false;

  RInnerAuth fInnerAuth;
  RQ2BAuth fQ2BAuth;
  R_FIRS_Auth FIRS_Auth;
  R_FIRS_Token_Auth FIRS_Token;
  R_ZambiaZRA_Auth ZAR_Auth;
  RCashGuard fCashGuardAuth;
  RAPITokens fGloCellAuth;
  QString fCaseLastOrder;
  RCaselotAuth fCaselotAuth;
  bool fCaseInventoryUpdate = false;
  RLoyaltyAuth fLoyaltyAuth;
  RVetroLoyaltyAuth fVetroLoyaltyAuth;
  RInfinityLoyaltyAuth fInfinityAuth;
  RFuel_Ulvvar fFuel_Ulvvar;
  ROnlinePayAuth fOnlinePayAuth;
  RElectroniclineAuth fElectroniclineAuth;
};
