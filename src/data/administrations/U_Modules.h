#pragma once
// The rights of the logged-in employee: ten yes/no columns of the employee's
// row in "Werknemers", loaded at login into the one program-wide object and
// asked through its properties, through CheckUserright by kind, and through
// UserHasRightToOpenForm, which the form runner calls before it shows any
// dialog.

#include <QString>

class QDialog;

namespace brevanto {

// The kinds of rights, in this order (0 to 9).
enum tUserRightTypes : int {
  urtAdministrator = 0,
  urtOnlyPOS,
  urtPurchasesViewEditPrices,
  urtPubFrameworkT,
  urtPubCalcforms,
  urtFinancereports,
  urtStockmutate,
  urtStocklocationmutate,
  urtStockreports,
  urtPospicklists,
};
inline constexpr int kAantalUserRights = 10;

// The column of "Werknemers" that holds a kind's right.
QString UserRightColumn(tUserRightTypes kind);

class TbrModulesEnRechten {
 public:
  TbrModulesEnRechten() = default;

  // Loads the rights of that employee: each right is its column's value,
  // false where the database lacks the column; all false when there is no
  // such employee.
  void GetUserrights(int employeeNumber);
  // Every right false (nobody logged in).
  void Clear();

  // The right of a kind (false outside 0 to 9). When it is false and
  // showMessage is set, the user is told that the right is missing.
  bool CheckUserright(int kind, bool showMessage) const;
  // Whether the logged-in employee may open the form; a refusal is told to
  // the user. Only the financial and stock windows ask for a right.
  bool UserHasRightToOpenForm(const QDialog& form) const;

  bool ur_Administrator() const { return rights_[urtAdministrator]; }
  // A restriction rather than a permission: the employee works in the till only.
  bool ur_OnlyPOS() const { return rights_[urtOnlyPOS]; }
  bool ur_Purchases_ViewEditPrices() const { return rights_[urtPurchasesViewEditPrices]; }
  bool ur_Pub_FrameworkT() const { return rights_[urtPubFrameworkT]; }
  bool ur_Pub_Calcforms() const { return rights_[urtPubCalcforms]; }
  bool ur_Financereports() const { return rights_[urtFinancereports]; }
  bool ur_stockmutate() const { return rights_[urtStockmutate]; }
  bool ur_stocklocationmutate() const { return rights_[urtStocklocationmutate]; }
  bool ur_stockreports() const { return rights_[urtStockreports]; }
  bool ur_pospicklists() const { return rights_[urtPospicklists]; }

 private:
  bool rights_[kAantalUserRights] = {};
};

// The program-wide rights object; it lives as long as the program.
TbrModulesEnRechten& brModulesEnRechten();

// Makes the form runner ask the program-wide rights object before it shows a
// dialog (done once at start-up).
void RechtencontroleInstalleren();

}  // namespace brevanto
