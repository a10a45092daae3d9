#pragma once

class TLocalServer;

// "DropDownSvc": the users' drop-down value lists (table DropDown, data ID "DROPDOWN").
// - "DropDownEditor": one value by DROPDOWNID (parameter DROPDOWNID); DROPDOWNTYPEID and
//   DROPDOWNVALUE are required.
// - DropDownManager (Search): the values of Search's DropDownTypeID that belong to the
//   session's user, by value, as the table "DropDownManager" (DROPDOWNID, DROPDOWNVALUE).
// - DeleteDropDown (DROPDOWNID): needs the delete right of "DROPDOWN".
// - the select-data source "DROPDOWN": the session user's values of the type named by the
//   request's custom data "TYPE=<DROPDOWNTYPEID>" (none without it), by value.
void RegisterDropDownServices(TLocalServer &server);
