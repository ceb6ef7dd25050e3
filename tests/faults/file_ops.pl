#!/usr/bin/perl
# Reads an strace log (written with -y) and lists the calls that touch the folder given as the
# first argument or a file in it, one per line, tab-separated:
#   call  name  occurrence  kind
# name: the file's name in the folder, or "." for the folder itself; occurrence: which call of
# that kind it is among those that name the same path, counted as strace counts for
# "-P path -e inject=CALL:when=N"; kind: "read" or "write" for an open, "written" for a close of a
# descriptor that was written, "injected" when strace marks the call as injected, "-" otherwise.
use strict;
use warnings;

my $folder = shift @ARGV or die "usage: file_ops.pl FOLDER < LOG\n";
$folder =~ s{/+$}{};
my %pathCalls = map { $_ => 1 } qw(open openat creat rename renameat renameat2 unlink unlinkat);
my %seen;       # "call\0path" => calls so far
my %written;    # path => written since its last open

sub Absolute {
  my ($path) = @_;
  return $path if $path =~ m{^/};
  return $folder if $path eq '.';
  return "$folder/$path";
}

sub InFolder {
  my ($path) = @_;
  return $path eq $folder || ($path =~ m{^\Q$folder\E/([^/]+)$});
}

sub NameOf {
  my ($path) = @_;
  return '.' if $path eq $folder;
  $path =~ m{/([^/]+)$};
  return $1;
}

while (my $line = <STDIN>) {
  $line =~ s/^\d+\s+//;
  next unless $line =~ /^(\w+)\((.*)$/;
  my ($call, $arguments) = ($1, $2);
  my @paths;
  if ($pathCalls{$call}) {
    # The path arguments are the quoted strings; a dirfd other than AT_FDCWD is not used here.
    while ($arguments =~ /"((?:[^"\\]|\\.)*)"/g) { push @paths, Absolute($1); }
  } elsif ($arguments =~ /^\d+<([^>]*)>/) {
    push @paths, $1;
  }
  my @mine = grep { InFolder($_) } @paths;
  next unless @mine;
  my $path = $mine[0];
  my $key = "$call\0$path";
  my $occurrence = ++$seen{$key};
  # The other paths of the call count for their own filters too (a rename names two).
  for my $other (@paths[1 .. $#paths]) { ++$seen{"$call\0$other"} if $other ne $path; }
  my $kind = '-';
  if ($call =~ /^open/) {
    $kind = $arguments =~ /O_WRONLY|O_RDWR/ ? 'write' : 'read';
    $written{$path} = 0;
  } elsif ($call eq 'write') {
    $written{$path} = 1;
  } elsif ($call eq 'close' && $written{$path}) {
    $kind = 'written';
  }
  $kind = 'injected' if $line =~ /\(INJECTED\)/;
  print join("\t", $call, NameOf($path), $occurrence, $kind), "\n";
}
