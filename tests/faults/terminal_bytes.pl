#!/usr/bin/perl
# Checks the bytes a program sent to a terminal (a capture of its pane) for control codes that
# the terminal driver would not send itself:
#   terminal_bytes.pl CAPTURE UTF8 BELL_FROM BELL_TO
# UTF8: 1 when the locale is UTF-8 (bytes above 127 must then form whole characters, none of
# them an 8-bit control), 0 when no byte above 127 may appear. Exactly one bell is expected, in
# the bytes from offset BELL_FROM up to BELL_TO; none elsewhere. Prints the faults found and
# exits 1 when there are any.
use strict;
use warnings;

my ($file, $utf8, $bellFrom, $bellTo) = @ARGV;
die "usage: terminal_bytes.pl CAPTURE UTF8 BELL_FROM BELL_TO\n" unless defined $bellTo;
open my $in, '<:raw', $file or die "no capture: $file\n";
my $bytes = do { local $/; <$in> };
die "nothing captured\n" unless length $bytes;

my @faults;
my $bells = 0;

sub Fault {
  my ($what, $at) = @_;
  my $context = join ' ', map { sprintf '%02x', ord } split //, substr($bytes, $at, 12);
  push @faults, "$what at byte $at: $context";
}

# Line movement, tab, backspace and the shifts in and out of the line-drawing set.
my %plainControls = map { $_ => 1 } (8, 9, 10, 13, 14, 15);

my $at = 0;
while ($at < length $bytes) {
  my $rest = substr($bytes, $at, 64);
  my $step = 1;
  if ($rest =~ /^\e\[[0-9;?>=!]*[ -\/]*[@-~]/) {
    my $sequence = $&;
    $step = length $sequence;
    # Sequences a name could bring but the terminal driver never sends like this.
    Fault('a device status request', $at) if $sequence =~ /^\e\[[0-9;]*n$/;
    Fault('a screen clear away from the home position', $at)
      if $sequence eq "\e[2J" && substr($bytes, 0, $at) !~ /\e\[H\z/;
  } elsif ($rest =~ /^\e[()*+][0-9A-Za-z]/ || $rest =~ /^\e[=>78M]/) {
    $step = length $&;
  } elsif ($rest =~ /^\e/) {
    Fault('an escape sequence the terminal driver does not send', $at);
  } elsif ($rest =~ /^\a/ && $at >= $bellFrom && $at < $bellTo) {
    ++$bells;
  } elsif ($rest =~ /^[\x00-\x1f\x7f]/) {
    Fault('a control byte', $at) unless $plainControls{ord $rest};
  } elsif ($rest =~ /^[\x80-\xff]/) {
    if (!$utf8) {
      Fault('a byte above 127 outside a UTF-8 locale', $at);
    } elsif ($rest =~ /^([\xc2-\xdf][\x80-\xbf]|[\xe0-\xef][\x80-\xbf]{2}|[\xf0-\xf4][\x80-\xbf]{3})/) {
      my $character = $1;
      $step = length $character;
      utf8::decode($character);
      my $code = ord $character;
      Fault('an 8-bit control as a character', $at) if $code >= 0x80 && $code <= 0x9f;
    } else {
      Fault('a byte that is not part of a UTF-8 character', $at);
    }
  }
  $at += $step;
}
push @faults, "$bells bells where the return key rang, expected 1" if $bells != 1;

if (@faults) {
  print STDERR scalar(@faults), ' faults in ', length($bytes), " bytes\n";
  print STDERR "$_\n" for @faults[0 .. ($#faults < 19 ? $#faults : 19)];
  exit 1;
}
print 'checked ', length($bytes), " bytes sent to the terminal\n";
