#pragma once

class TLocalServer;

// "MailMergeSvc": the mail-merge templates (MailMerg) and their user variables (MailMUsr), the
// template manager's search, and the delete that takes the template's variables and document
// object with it.
void RegisterMailMergeServices(TLocalServer &server);
