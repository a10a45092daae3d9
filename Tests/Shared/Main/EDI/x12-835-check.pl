#!/usr/bin/perl
# Reads an 835 with the Debian X12::Parser and prints, one per line, each claim as
# "CLAIM <CLP01> <CLP04 in cents>" and each balance that does not hold:
#   "LINE <CLP01> <n>"  SVC02 - its CAS != SVC03 (n counts the claim's lines from 1);
#   "CHARGE <CLP01>"    CLP03 - CLP04 != the claim's and its lines' CAS;
#   "PR <CLP01>"        CLP05 != the claim's and its lines' PR CAS;
#   "PAYMENT <TRN02>"   BPR02 != the claims' CLP04 less the PLB amounts.
#   x12-835-check.pl <file> <loop configuration>
use strict;
use warnings;
use X12::Parser;

my ($file, $cf) = @ARGV;
my $p = new X12::Parser;
$p->parsefile(file => $file, conf => $cf);
my @segments;
while (my $loop = $p->get_next_loop) {
    push @segments, $p->get_loop_segments;
}
sub cents { my ($v) = @_; return 0 unless defined $v && $v ne ''; return sprintf('%.0f', $v * 100); }

my ($bpr, $trn, $paid, $plb) = (0, '', 0, 0);
my ($claim, $line, @out);
sub close_line {
    return unless $line;
    push @out, "LINE $claim->{id} $line->{n}" if $line->{charge} - $line->{cas} != $line->{paid};
    undef $line;
}
sub close_claim {
    close_line();
    return unless $claim;
    push @out, "CHARGE $claim->{id}" if $claim->{charge} - $claim->{paid} != $claim->{cas};
    push @out, "PR $claim->{id}" if $claim->{pr} != $claim->{prcas};
    undef $claim;
}
sub close_remit {
    close_claim();
    push @out, "PAYMENT $trn" if $bpr != $paid - $plb;
    ($paid, $plb) = (0, 0);
}
for my $s (@segments) {
    my @e = split /\*/, $s;
    my $id = $e[0];
    if ($id eq 'BPR') { $bpr = cents($e[2]); }
    elsif ($id eq 'TRN') { $trn = $e[2]; }
    elsif ($id eq 'LX') { close_claim(); }
    elsif ($id eq 'CLP') {
        close_claim();
        $claim = { id => $e[1], charge => cents($e[3]), paid => cents($e[4]), pr => cents($e[5]),
                   cas => 0, prcas => 0, lines => 0 };
        $paid += cents($e[4]);
        push @out, "CLAIM $e[1] " . cents($e[4]);
    }
    elsif ($id eq 'SVC') {
        close_line();
        $line = { n => ++$claim->{lines}, charge => cents($e[2]), paid => cents($e[3]), cas => 0 };
    }
    elsif ($id eq 'CAS') {
        for (my $k = 3; $k <= $#e; $k += 3) {
            my $a = cents($e[$k]);
            $claim->{cas} += $a;
            $claim->{prcas} += $a if $e[1] eq 'PR';
            $line->{cas} += $a if $line;
        }
    }
    elsif ($id eq 'PLB') {
        close_claim();
        for (my $k = 4; $k <= $#e; $k += 2) { $plb += cents($e[$k]); }
    }
    elsif ($id eq 'SE') { close_remit(); }
}
print "$_\n" for @out;
