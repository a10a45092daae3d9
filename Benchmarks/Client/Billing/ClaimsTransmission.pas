{ A drop-folder transmission: the claim file is checked and copied to the outbox with its login
  envelope, the reply is read and the mailbox sorted into remits, acknowledgements and trails. }
const
  OutboxName = 'outbox';
  InboxName = 'inbox';
  ReplyName = 'reply.xml';
  ListingName = 'mailbox.txt';
  MaxNameLength = 64;
var
  Host, User, Pwd, Mailbox, Root, Outbox, Inbox: string;
  Cancel: Boolean;
  Listing, Segments, Envelope: TStringList;
  Reply: TXML;
  Accepted, Rejected, Queued, Skipped, Known, Claims, SegmentCount, i: Integer;

procedure Status(Progress: Integer; const Text: string);
begin
  SYSTEM.UpdateStatus(Progress, Text, Cancel);
  if Cancel then
    raise Exception.Create('The transmission was cancelled.');
end;

function Plural(Count: Integer; const Noun: string): string;
begin
  Result := IntToStr(Count) + ' ' + Noun;
  if Count <> 1 then
    Result := Result + 's';
end;

function ValidName(const FileName: string): Boolean;
var
  i: Integer;
  C: Char;
begin
  Result := (Length(FileName) > 0) and (Length(FileName) <= MaxNameLength);
  i := 1;
  while Result and (i <= Length(FileName)) do
  begin
    C := FileName[i];
    Result := ((C >= 'A') and (C <= 'Z')) or ((C >= 'a') and (C <= 'z')) or
      ((C >= '0') and (C <= '9')) or (C = '.') or (C = '_') or (C = '-');
    Inc(i);
  end;
end;

function SegmentId(const Segment: string): string;
begin
  Result := Segment;
  if Pos('*', Result) > 0 then
    Result := Copy(Result, 1, Pos('*', Result) - 1);
  Result := UpperCase(Trim(Result));
end;

function ElementOf(const Segment: string; Index: Integer): string;
var
  Rest: string;
  Star, n: Integer;
begin
  Result := '';
  Rest := Segment + '*';
  n := 0;
  Star := Pos('*', Rest);
  while Star > 0 do
  begin
    if n = Index then
    begin
      Result := Copy(Rest, 1, Star - 1);
      Exit;
    end;
    Delete(Rest, 1, Star);
    Inc(n);
    Star := Pos('*', Rest);
  end;
end;

{ The segments of the claim file, one a line; the count of claims is the count of CLM segments. }
procedure ReadClaimFile(const FileName: string);
var
  Lines: TStringList;
  Text, Segment: string;
  Tilde: Integer;
begin
  Lines := TStringList.Create;
  try
    Lines.LoadFromFile(FileName);
    Text := Lines.Text;
  finally
    Lines.Free;
  end;
  Segments.Clear;
  Claims := 0;
  Tilde := Pos('~', Text);
  while Tilde > 0 do
  begin
    Segment := Trim(Copy(Text, 1, Tilde - 1));
    Delete(Text, 1, Tilde);
    if Segment <> '' then
    begin
      Segments.Add(Segment);
      if SegmentId(Segment) = 'CLM' then
        Inc(Claims);
    end;
    Tilde := Pos('~', Text);
  end;
  SegmentCount := Segments.Count;
end;

{ The interchange must open with ISA and close with IEA, each transaction set with a matching
  control number, before anything leaves the practice. }
procedure CheckEnvelopes;
var
  i, Open: Integer;
  Id, Control: string;
begin
  if (SegmentCount = 0) or (SegmentId(Segments[0]) <> 'ISA') then
    raise Exception.Create('The claim file does not start with an interchange header.');
  if SegmentId(Segments[SegmentCount - 1]) <> 'IEA' then
    raise Exception.Create('The claim file is not closed by an interchange trailer.');
  Open := 0;
  Control := '';
  for i := 0 to SegmentCount - 1 do
  begin
    Id := SegmentId(Segments[i]);
    if Id = 'ST' then
    begin
      Inc(Open);
      Control := ElementOf(Segments[i], 2);
    end
    else if Id = 'SE' then
    begin
      if ElementOf(Segments[i], 2) <> Control then
        raise Exception.Create(Format('Transaction set %s is closed by %s.',
          [Control, ElementOf(Segments[i], 2)]));
      Dec(Open);
    end;
  end;
  if Open <> 0 then
    raise Exception.Create('A transaction set of the claim file is not closed.');
end;

{ The login and the batch, as the clearinghouse reads them beside the claim file. }
procedure WriteEnvelope;
var
  Xml: TXML;
  Root, Batch, Item: TXMLElement;
  i: Integer;
begin
  Xml := TXML.Create;
  try
    Xml.Init('<submission/>');
    Root := Xml.DocumentElement;
    Item := Root.CreateChildElement('login');
    Item.CreateChildElement('host').CreateChildText(Host);
    Item.CreateChildElement('user').CreateChildText(User);
    Item.CreateChildElement('password').CreateChildText(Pwd);
    Item.CreateChildElement('mailbox').CreateChildText(Mailbox);
    Batch := Root.CreateChildElement('batch');
    Batch.CreateChildElement('file').CreateChildText(ExtractFileName(CLAIMFILE.Filename));
    Batch.CreateChildElement('claims').CreateChildText(IntToStr(Claims));
    Batch.CreateChildElement('segments').CreateChildText(IntToStr(SegmentCount));
    for i := 0 to SegmentCount - 1 do
      if SegmentId(Segments[i]) = 'CLM' then
      begin
        Item := Batch.CreateChildElement('claim');
        Item.CreateChildElement('id').CreateChildText(ElementOf(Segments[i], 1));
        Item.CreateChildElement('charge').CreateChildText(ElementOf(Segments[i], 2));
      end;
    Envelope.Clear;
    Xml.SaveToStringList(Envelope);
    Envelope.SaveToFile(Outbox + ChangeFileExt(ExtractFileName(CLAIMFILE.Filename), '.xml'));
  finally
    Xml.Free;
  end;
end;

{ The reply counts each claim accepted or rejected; a rejected one says why. }
procedure ReadReply(const FileName: string);
var
  Found: TXMLElementList;
  Claim: TXMLElement;
  i: Integer;
begin
  Reply.LoadFromFile(FileName);
  Found := Reply.DocumentElement.SelectElements('//claim');
  try
    { The list has no count: the place of its last element is the highest index. }
    if Assigned(Found.Last) then
      for i := 0 to Found.IndexOf(Found.Last) do
      begin
        Claim := Found.Items[i];
        if UpperCase(Claim.SelectSingleElement('status').Text) = 'A' then
          Inc(Accepted)
        else
        begin
          Inc(Rejected);
          LOG.Warning('Claim ' + Claim.SelectSingleElement('id').Text + ' was rejected: ' +
            Claim.SelectSingleElement('reason').Text);
        end;
      end;
  finally
    Found.Free;
  end;
end;

{ True for a response not received before; a known one is counted and passed over. }
function IsNew(Seen: Boolean): Boolean;
begin
  Result := not Seen;
  if Seen then
    Inc(Known)
  else
    Inc(Queued);
end;

{ A response is fetched once: a name already received within 60 days is passed over. }
procedure QueueResponse(const FileName: string);
var
  Ext: string;
begin
  Ext := LowerCase(ExtractFileExt(FileName));
  if not ValidName(FileName) then
  begin
    LOG.Warning('Passed over a file with an unusable name.');
    Inc(Skipped);
  end
  else if (Ext = '.835') or (Ext = '.zip') then
  begin
    if IsNew(SYSTEM.RemitInDatabase(FileName)) then
      if Ext = '.zip' then
        REMITS.AddWithType(Inbox + FileName, ftANSIX12v5010_835, ctZip)
      else
        REMITS.AddWithType(Inbox + FileName, ftANSIX12v5010_835, ctNone);
  end
  else if Ext = '.999' then
  begin
    if IsNew(SYSTEM.FuncAckInDatabase(FileName)) then
      FUNCACKS.AddWithType(Inbox + FileName, ftANSIX12v5010_999);
  end
  else if Ext = '.277' then
  begin
    if IsNew(SYSTEM.AuditTrailInDatabase(FileName)) then
      AUDITTRAILS.AddWithType(Inbox + FileName, ftANSIX12v5010_277CA, ctNone);
  end
  else
    Inc(Skipped);
end;

begin
  Host := '{HOST}';
  User := '{USER}';
  Pwd := '{PWD}';
  Mailbox := '{MAILBOX}';
  Root := IncludeTrailingPathDelimiter(SYSTEM.TempPath);
  Outbox := IncludeTrailingPathDelimiter(Root + OutboxName);
  Inbox := IncludeTrailingPathDelimiter(Root + InboxName);
  if not DirectoryExists(Outbox) or not DirectoryExists(Inbox) then
    raise Exception.Create('The clearinghouse folders are missing.');
  Segments := TStringList.Create;
  Envelope := TStringList.Create;
  Listing := TStringList.Create;
  Reply := TXML.Create;
  try
    Status(5, 'Connecting to ' + Host + ' as ' + User);
    if FTP.Connected then
      FTP.Disconnect;
    if CLAIMFILE.Available then
    begin
      Status(20, 'Checking ' + ExtractFileName(CLAIMFILE.Filename));
      ReadClaimFile(CLAIMFILE.Filename);
      CheckEnvelopes;
      Status(40, 'Sending ' + Plural(Claims, 'claim'));
      WriteEnvelope;
      if CLAIMFILE.SaveInDir(Outbox, False) then
        CLAIMFILE.SentSuccessfully
      else
        raise Exception.Create('The claim file could not be placed in the outbox.');
    end
    else
      LOG.Information('No claims to send.');
    Status(60, 'Reading the reply');
    if FileExists(Inbox + ReplyName) then
      ReadReply(Inbox + ReplyName);
    Status(80, 'Checking mailbox ' + Mailbox);
    if FileExists(Inbox + ListingName) then
    begin
      Listing.LoadFromFile(Inbox + ListingName);
      Listing.Sort;
      for i := 0 to Listing.Count - 1 do
        QueueResponse(Trim(Listing[i]));
    end;
    Status(100, Plural(Accepted, 'claim') + ' accepted, ' + Plural(Rejected, 'claim') +
      ' rejected, ' + Plural(Queued, 'response') + ' to read, ' + Plural(Known, 'response') +
      ' already received, ' + Plural(Skipped, 'file') + ' passed over');
  finally
    Reply.Free;
    Listing.Free;
    Envelope.Free;
    Segments.Free;
  end;
end.
