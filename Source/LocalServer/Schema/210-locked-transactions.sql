-- A locked transaction ('T') is kept from editing by users without "Edit Locked Transactions".
ALTER TABLE Trans ADD COLUMN TransactionLocked TEXT NOT NULL DEFAULT 'F' CHECK (TransactionLocked IN ('T', 'F'));
